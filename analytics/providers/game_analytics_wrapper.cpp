/*
 * Passes events to the SDK component in the scene. Instantiate finds or creates that component,
 * gives it the user id and initialises it. The two Send methods get it through FindSdk and drop
 * the event when there is none. An optional score or value decides between the SDK's overloads
 * with and without a number.
 */
#include "analytics/providers/game_analytics_wrapper.hpp"

#include "engine/core/engine.hpp"

namespace Quorvanta::Analytics {

void GameAnalyticsWrapper::Instantiate(const std::optional<std::string>& customUserId) {
    Sdk::GameAnalyticsSdk* sdk = engine::FindObjectOfType<Sdk::GameAnalyticsSdk>();
    if (!sdk) {
        engine::GameObject& holder = engine::GameObject::Create("GameAnalytics");
        sdk = &holder.AddComponent<Sdk::GameAnalyticsSdk>();
        holder.SetActive(true);
    } else {
        sdk->gameObject().SetName("GameAnalytics");
    }
    // Remembered so that later events need no scene search while the component exists.
    _sdk = engine::Ref<Sdk::GameAnalyticsSdk>(sdk);
    sdk->SetCustomId(customUserId);
    sdk->Initialize();
}

void GameAnalyticsWrapper::SendProgressEvent(GAProgression status, const std::string& progress,
                                             std::optional<std::int32_t> score) {
    Sdk::GameAnalyticsSdk* sdk = FindSdk();
    if (!sdk) return;
    // The cast goes by number alone, so a state added to one enum needs the same number in the
    // other.
    const auto sdkStatus = static_cast<Sdk::GAProgressionStatus>(static_cast<std::int32_t>(status));
    // Tests for presence, not for the value: a score of 0 is still sent as a score.
    if (score) {
        sdk->NewProgressionEvent(sdkStatus, progress, *score);
        return;
    }
    sdk->NewProgressionEvent(sdkStatus, progress);
}

void GameAnalyticsWrapper::SendDesignEvent(const std::string& eventName, std::optional<float> eventValue) {
    Sdk::GameAnalyticsSdk* sdk = FindSdk();
    if (!sdk) return;
    if (eventValue) {
        sdk->NewDesignEvent(eventName, *eventValue);
        return;
    }
    sdk->NewDesignEvent(eventName);
}

Sdk::GameAnalyticsSdk* GameAnalyticsWrapper::FindSdk() {
    // The scene is searched again whenever the remembered reference is empty, so an SDK that
    // appears later is picked up. The engine check comes first because the search needs a current
    // engine.
    if (!_sdk && engine::Engine::HasCurrent())
        _sdk = engine::Ref<Sdk::GameAnalyticsSdk>(engine::FindObjectOfType<Sdk::GameAnalyticsSdk>());
    return _sdk.get();
}

}  // namespace Quorvanta::Analytics
