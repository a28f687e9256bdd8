#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "analytics/manager/analytics_event_values.hpp"
#include "analytics/providers/ianalytics_provider.hpp"
#include "analytics/providers/igame_analytics_wrapper.hpp"
#include "engine/flow/subject.hpp"

namespace Quorvanta::Analytics {

class AnalyticsManager;

// Turns the facade's reports into progression and design events of the analytics SDK. It
// follows the facade's subjects from creation; refusing consent unsubscribes it for good.
class GameAnalyticsProvider final : public IAnalyticsProvider {
public:
    GameAnalyticsProvider(AnalyticsManager& analyticsManager, IGameAnalyticsWrapper& gameAnalyticsWrapper,
                          bool loggingEnabled);
    ~GameAnalyticsProvider() override;
    GameAnalyticsProvider(const GameAnalyticsProvider&) = delete;
    GameAnalyticsProvider& operator=(const GameAnalyticsProvider&) = delete;

    void Initialize(bool consent, const std::optional<std::string>& customUserId) override;

    // The score as the SDK takes it: truncated toward zero and held inside the 32-bit range;
    // a score that is not a number is sent as no score.
    static std::optional<std::int32_t> ToIntegerScore(std::optional<float> score);

private:
    void RegisterEvents();
    void UnregisterEvents();
    void OnGameStarted(const std::string& level);
    void OnGameFinished(const GameFinishedValue& finished);
    void OnCustomEvent(const std::string& eventName);
    void OnCustomEvent(const CustomValueEventValue& customValue);
    void LogLine(std::string_view text) const;

    static constexpr std::string_view _nameTag = "QUORVANTA ANALYTICS | [GameAnalyticsProvider]: ";
    IGameAnalyticsWrapper& _gameAnalyticsWrapper;
    AnalyticsManager& _analyticsManager;
    std::shared_ptr<engine::IDisposable> _gameStartedSubscription;
    std::shared_ptr<engine::IDisposable> _gameFinishedSubscription;
    std::shared_ptr<engine::IDisposable> _customEventSubscription;
    std::shared_ptr<engine::IDisposable> _customValueEventSubscription;
    bool _isDisabled = false;
    bool _loggingEnabled = false;
};

}  // namespace Quorvanta::Analytics
