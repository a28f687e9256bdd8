#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/save/isave_system.hpp"

namespace Quorvanta::Analytics {

// Gives the installation a stable, anonymous analytics user id: the SHA-256 of the device
// identifier, kept in its own store file "Analytics" and written again at every call.
class UserIdManager {
public:
    UserIdManager();
    ~UserIdManager();
    UserIdManager(const UserIdManager&) = delete;
    UserIdManager& operator=(const UserIdManager&) = delete;

    std::string GetUserId();

private:
    static constexpr std::string_view _userIdKey = "userId";
    std::unique_ptr<Lite::Utils::ISaveSystem> _saveSystem;
};

}  // namespace Quorvanta::Analytics
