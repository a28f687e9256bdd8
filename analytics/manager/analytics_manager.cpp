/*
 * Turns the game's calls into values published on four subjects, either at once or after a wait in
 * a queue. The public On methods build a closure and hand it to Report, which runs it if this
 * manager is initialised and queues it otherwise. Both initialise methods set the flag and then
 * drain the queue. The constructor adds a provider only when both Android keys are non-empty and a
 * wrapper was given; without one, reports are still published, but no provider forwards them.
 */
#include "analytics/manager/analytics_manager.hpp"

#include "analytics/providers/game_analytics_provider.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"

namespace Quorvanta::Analytics {

AnalyticsManager::AnalyticsManager(const AnalyticsSettings& analyticsSettings,
                                   std::unique_ptr<IGameAnalyticsWrapper> gameAnalyticsWrapper)
    : engine::Object("AnalyticsManager"),
      _gameAnalyticsWrapper(std::move(gameAnalyticsWrapper)),
      _loggingEnabled(analyticsSettings.LoggingEnabled()) {
    const std::optional<std::string> gameKey = analyticsSettings.GetGameKey(RuntimePlatform::Android);
    const std::optional<std::string> secretKey = analyticsSettings.GetSecretKey(RuntimePlatform::Android);
    if (!gameKey || gameKey->empty() || !secretKey || secretKey->empty()) return;
    if (!_gameAnalyticsWrapper) return;
    // The provider subscribes to this manager's subjects in its own constructor. That works here
    // because all members already exist when the constructor body runs.
    _analyticsProviders.push_back(
        std::make_unique<GameAnalyticsProvider>(*this, *_gameAnalyticsWrapper, _loggingEnabled));
}

// Providers go first: they unsubscribe from subjects that still exist.
AnalyticsManager::~AnalyticsManager() {
    _analyticsProviders.clear();
}

std::deque<QueuedEventWrapper>& AnalyticsManager::QueuedEvents() {
    // A function-local static is built on first use, so the queue does not depend on the
    // initialisation order of globals in other source files.
    static std::deque<QueuedEventWrapper> queuedEvents;
    return queuedEvents;
}

void AnalyticsManager::QuorvantaInitialize(bool consent, const std::optional<std::string>& customUserId) {
    // This loop comes before the drain so that, with consent, a provider has started its SDK by
    // the time the first waiting report arrives.
    for (auto& provider : _analyticsProviders) provider->Initialize(consent, customUserId);
    // Set before the drain, so a report that a subscriber makes on this manager meanwhile is
    // published directly instead of being queued.
    _providersInitialized = true;
    if (_loggingEnabled)
        engine::Log::Info("QUORVANTA ANALYTICS: Tracking pending events: " +
                          std::to_string(QueuedEvents().size()));
    SendQueuedEvents();
}

void AnalyticsManager::PublisherInitialize(bool consent) {
    // Only a refusal is passed to the providers here. With consent none of them is initialised,
    // and the call just marks the manager as ready and releases the queue.
    if (!consent)
        for (auto& provider : _analyticsProviders) provider->Initialize(false, std::nullopt);
    _providersInitialized = true;
    SendQueuedEvents();
}

void AnalyticsManager::SendQueuedEvents() {
    // The queue is common to all managers, so this also sends reports made by managers whose own
    // flag is still false.
    auto& queue = QueuedEvents();
    while (!queue.empty()) {
        // The entry is moved out and popped before it is sent, so a callback that appends to the
        // queue or drains it again never meets the entry in progress.
        QueuedEventWrapper next = std::move(queue.front());
        queue.pop_front();
        next.Send();
    }
}

void AnalyticsManager::OnGameStarted(const std::optional<std::string>& levelNumber) {
    // The level name is resolved and captured by value now, because the caller's string may be
    // gone when a queued closure runs.
    Report(
        [level = LevelName(levelNumber)](AnalyticsManager& self) { self._onGameStartedEvent.OnNext(level); },
        "GameStarted");
}

void AnalyticsManager::OnGameCompleted(const std::optional<std::string>& levelNumber) {
    PublishGameFinished(levelNumber, true, std::nullopt);
}

void AnalyticsManager::OnGameCompleted(float score, const std::optional<std::string>& levelNumber) {
    PublishGameFinished(levelNumber, true, score);
}

void AnalyticsManager::OnGameFailed(const std::optional<std::string>& levelNumber) {
    PublishGameFinished(levelNumber, false, std::nullopt);
}

void AnalyticsManager::OnGameFailed(float score, const std::optional<std::string>& levelNumber) {
    PublishGameFinished(levelNumber, false, score);
}

void AnalyticsManager::OnCustomEvent(const std::string& eventName) {
    Report([eventName](AnalyticsManager& self) { self._onCustomEvent.OnNext(eventName); }, eventName);
}

void AnalyticsManager::OnCustomEvent(const std::string& eventName, float eventValue) {
    Report([value = CustomValueEventValue{eventName, eventValue}](
               AnalyticsManager& self) { self._onCustomValueEvent.OnNext(value); },
           eventName);
}

// Common path of the four completed and failed overloads. The flag tells the outcomes apart, and
// overloads without a score pass nullopt, which stays distinct from a score of 0.
void AnalyticsManager::PublishGameFinished(const std::optional<std::string>& levelNumber, bool levelCompleted,
                                           std::optional<float> score) {
    Report([value = GameFinishedValue{LevelName(levelNumber), levelCompleted, score}](
               AnalyticsManager& self) { self._onGameFinishedEvent.OnNext(value); },
           "GameFinished");
}

std::string AnalyticsManager::LevelName(const std::optional<std::string>& levelNumber) {
    // Only nullopt is replaced; an empty string passes through unchanged.
    return levelNumber ? *levelNumber : std::string(_noGameLevel);
}

// A queued report is published on the facade that made it; if that facade is gone by the
// time the queue is released, the report goes nowhere instead of to freed memory.
void AnalyticsManager::Report(std::function<void(AnalyticsManager&)> publish, std::string_view eventName) {
    QueuedEventWrapper wrapper([self = engine::Ref<AnalyticsManager>(this), publish = std::move(publish)] {
        if (self) publish(*self);
    });
    // The event name serves only the log line below; what gets published is already inside the
    // closure.
    if (_providersInitialized) {
        wrapper.Send();
        return;
    }
    QueuedEvents().push_back(std::move(wrapper));
    if (_loggingEnabled)
        engine::Log::Info("QUORVANTA ANALYTICS: Providers not initialized. Queuing event " +
                          std::string(eventName));
}

}  // namespace Quorvanta::Analytics
