#pragma once

#include "analytics/providers/igame_analytics_wrapper.hpp"
#include "analytics/sdk/game_analytics_sdk.hpp"
#include "engine/core/ref.hpp"

namespace Quorvanta::Analytics {

// Makes the analytics SDK's calls. The SDK is the scene's GameAnalyticsSdk component;
// Instantiate creates the "GameAnalytics" object for it when the scene has none.
class GameAnalyticsWrapper final : public IGameAnalyticsWrapper {
public:
    void Instantiate(const std::optional<std::string>& customUserId) override;
    void SendProgressEvent(GAProgression status, const std::string& progress,
                           std::optional<std::int32_t> score) override;
    void SendDesignEvent(const std::string& eventName, std::optional<float> eventValue) override;

private:
    // The SDK in the scene, or null: events sent before any SDK exists go nowhere.
    Sdk::GameAnalyticsSdk* FindSdk();

    engine::Ref<Sdk::GameAnalyticsSdk> _sdk;
};

}  // namespace Quorvanta::Analytics
