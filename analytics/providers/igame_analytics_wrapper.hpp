/*
 * Separates the provider from the SDK: these signatures use only GAProgression and standard types,
 * so the provider needs no SDK header. Instantiate prepares the SDK, and the two Send methods
 * deliver progression and design events.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "analytics/providers/ga_progression.hpp"

namespace Quorvanta::Analytics {

// The calls the provider makes on the analytics SDK.
class IGameAnalyticsWrapper {
public:
    virtual ~IGameAnalyticsWrapper() = default;

    virtual void Instantiate(const std::optional<std::string>& customUserId) = 0;
    // A nullopt score means the event has none, which is not the same as a score of 0.
    virtual void SendProgressEvent(GAProgression status, const std::string& progress,
                                   std::optional<std::int32_t> score) = 0;
    virtual void SendDesignEvent(const std::string& eventName, std::optional<float> eventValue) = 0;
};

}  // namespace Quorvanta::Analytics
