#include "analytics/user_id/user_id_manager.hpp"

#include "analytics/user_id/sha256_util.hpp"
#include "engine/core/application.hpp"
#include "framework/save/save_system_json.hpp"

namespace Quorvanta::Analytics {

UserIdManager::UserIdManager()
    : _saveSystem(std::make_unique<Lite::Utils::SaveSystemJson>("Analytics", false, 1.0f, false, nullptr)) {}

UserIdManager::~UserIdManager() = default;

std::string UserIdManager::GetUserId() {
    const std::string key(_userIdKey);
    // A missing, empty or unreadable id is derived again rather than stopping the start-up.
    std::string userId = _saveSystem->GetValue<std::string>(key, std::string());
    if (userId.empty()) userId = SHA256Util::Hash(engine::Application::deviceUniqueIdentifier());
    _saveSystem->SetValue<std::string>(key, userId, Lite::Utils::SaveMode::Normal);
    return userId;
}

}  // namespace Quorvanta::Analytics
