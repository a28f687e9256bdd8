/*
 * Declares the class that takes reports from the game and hands them to providers through
 * subjects. Readiness is a flag of each object, while the waiting queue is static, so initialising
 * one object also releases what the others have queued. Providers are owned here and refer back to
 * the subjects and the wrapper, which makes the order of the data members significant.
 */
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/manager/analytics_event_values.hpp"
#include "analytics/manager/queued_event_wrapper.hpp"
#include "analytics/providers/ianalytics_provider.hpp"
#include "analytics/providers/igame_analytics_wrapper.hpp"
#include "analytics/settings/analytics_settings.hpp"
#include "engine/core/object.hpp"
#include "engine/flow/subject.hpp"

namespace Quorvanta::Analytics {

// The game's one entry point for analytics. Reports wait in a queue shared by every facade
// until the providers are initialised, then go out at once on the four subjects the
// providers follow. A level number of nullopt is reported as "game".
class AnalyticsManager : public engine::Object {
public:
    // Takes ownership of the wrapper; null is accepted and leaves the manager without providers.
    // The logging setting is read once, so a later change to the settings does not affect this
    // object.
    AnalyticsManager(const AnalyticsSettings& analyticsSettings,
                     std::unique_ptr<IGameAnalyticsWrapper> gameAnalyticsWrapper);
    ~AnalyticsManager() override;

    void QuorvantaInitialize(bool consent, const std::optional<std::string>& customUserId);
    void PublisherInitialize(bool consent);

    void OnGameStarted(const std::optional<std::string>& levelNumber);
    void OnGameCompleted(const std::optional<std::string>& levelNumber);
    void OnGameCompleted(float score, const std::optional<std::string>& levelNumber);
    void OnGameFailed(const std::optional<std::string>& levelNumber);
    void OnGameFailed(float score, const std::optional<std::string>& levelNumber);
    void OnCustomEvent(const std::string& eventName);
    void OnCustomEvent(const std::string& eventName, float eventValue);

    // Followed by the providers.
    engine::Subject<std::string>& onGameStartedEvent() { return _onGameStartedEvent; }
    engine::Subject<GameFinishedValue>& onGameFinishedEvent() { return _onGameFinishedEvent; }
    engine::Subject<CustomValueEventValue>& onCustomValueEvent() { return _onCustomValueEvent; }
    engine::Subject<std::string>& onCustomEvent() { return _onCustomEvent; }

    // Either 0 or 1: the constructor adds at most one provider, and no other method adds any.
    int providerCount() const { return static_cast<int>(_analyticsProviders.size()); }
    // Turns true in either initialise method and never goes back. It tells that such a call was
    // made, not that a provider exists or that consent was given.
    bool providersInitialized() const { return _providersInitialized; }
    // Reports of every facade that wait for initialisation.
    static int queuedEventCount() { return static_cast<int>(QueuedEvents().size()); }

private:
    static std::deque<QueuedEventWrapper>& QueuedEvents();

    // The closure receives the manager as an argument instead of capturing it, so a queued report
    // can first check whether its manager still exists.
    void Report(std::function<void(AnalyticsManager&)> publish, std::string_view eventName);
    void PublishGameFinished(const std::optional<std::string>& levelNumber, bool levelCompleted,
                             std::optional<float> score);
    static std::string LevelName(const std::optional<std::string>& levelNumber);
    void SendQueuedEvents();

    static constexpr std::string_view _noGameLevel = "game";
    // Members are destroyed in reverse order of declaration. The subjects stand before the
    // provider list so that they outlive the subscriptions the providers hold on them.
    engine::Subject<std::string> _onGameStartedEvent;
    engine::Subject<GameFinishedValue> _onGameFinishedEvent;
    engine::Subject<CustomValueEventValue> _onCustomValueEvent;
    engine::Subject<std::string> _onCustomEvent;
    // Declared before the providers because they keep a plain reference to this object.
    std::unique_ptr<IGameAnalyticsWrapper> _gameAnalyticsWrapper;
    std::vector<std::unique_ptr<IAnalyticsProvider>> _analyticsProviders;
    bool _loggingEnabled = false;
    bool _providersInitialized = false;
};

}  // namespace Quorvanta::Analytics
