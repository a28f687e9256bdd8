/*
 * Interface through which the manager starts its providers or tells them that consent was refused;
 * the user id may be nullopt.
 */
#pragma once

#include <optional>
#include <string>

namespace Quorvanta::Analytics {

class IAnalyticsProvider {
public:
    // Virtual because the manager destroys its providers through pointers to this base.
    virtual ~IAnalyticsProvider() = default;

    virtual void Initialize(bool consent, const std::optional<std::string>& customUserId) = 0;
};

}  // namespace Quorvanta::Analytics
