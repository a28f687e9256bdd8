/*
 * Subscribes to the manager's four subjects and translates each published value into a call on the
 * SDK wrapper. Started and finished levels become progression events, and custom events become
 * design events with or without a number. Refused consent sets a flag that the handlers test and
 * also drops the subscriptions. The manager and the wrapper are held by reference and must outlive
 * the provider, whose destructor may still have subscriptions to dispose of.
 */
#include "analytics/providers/game_analytics_provider.hpp"

#include <cmath>
#include <limits>

#include "analytics/manager/analytics_manager.hpp"
#include "engine/core/log.hpp"

namespace Quorvanta::Analytics {

GameAnalyticsProvider::GameAnalyticsProvider(AnalyticsManager& analyticsManager,
                                             IGameAnalyticsWrapper& gameAnalyticsWrapper, bool loggingEnabled)
    : _gameAnalyticsWrapper(gameAnalyticsWrapper),
      _analyticsManager(analyticsManager),
      _loggingEnabled(loggingEnabled) {
    // Subscribing here rather than in Initialize lets reports through even when Initialize is
    // never called, as after PublisherInitialize(true).
    RegisterEvents();
}

GameAnalyticsProvider::~GameAnalyticsProvider() {
    UnregisterEvents();
}

void GameAnalyticsProvider::Initialize(bool consent, const std::optional<std::string>& customUserId) {
    if (!consent) {
        // Set before unsubscribing, so a handler that is still called in the meantime sends
        // nothing.
        _isDisabled = true;
        UnregisterEvents();
        return;
    }
    // Refused consent holds for the provider's lifetime: the SDK is never started after it.
    if (_isDisabled) return;
    // A second call with consent comes through here again; GameAnalyticsWrapper then reuses an SDK
    // component it finds in the scene.
    _gameAnalyticsWrapper.Instantiate(customUserId);
    LogLine("GameAnalytics Initialized");
}

void GameAnalyticsProvider::RegisterEvents() {
    // The handles are kept because UnregisterEvents needs them to end the subscriptions. The
    // callbacks capture this, so they must not stay subscribed after the provider is destroyed.
    _gameStartedSubscription = _analyticsManager.onGameStartedEvent().Subscribe(
        [this](const std::string& level) { OnGameStarted(level); });
    _gameFinishedSubscription = _analyticsManager.onGameFinishedEvent().Subscribe(
        [this](const GameFinishedValue& finished) { OnGameFinished(finished); });
    _customEventSubscription =
        _analyticsManager.onCustomEvent().Subscribe([this](const std::string& name) { OnCustomEvent(name); });
    _customValueEventSubscription = _analyticsManager.onCustomValueEvent().Subscribe(
        [this](const CustomValueEventValue& customValue) { OnCustomEvent(customValue); });
}

void GameAnalyticsProvider::UnregisterEvents() {
    for (auto* subscription : {&_gameStartedSubscription, &_gameFinishedSubscription,
                               &_customEventSubscription, &_customValueEventSubscription}) {
        // Empty handles are skipped and disposed ones are reset, so a repeated call does nothing.
        // That happens when the destructor runs after consent was refused.
        if (*subscription) (*subscription)->Dispose();
        subscription->reset();
    }
}

void GameAnalyticsProvider::OnGameStarted(const std::string& level) {
    if (_isDisabled) return;
    LogLine("Sending event GameStarted");
    _gameAnalyticsWrapper.SendProgressEvent(GAProgression::Start, level, std::nullopt);
}

void GameAnalyticsProvider::OnGameFinished(const GameFinishedValue& finished) {
    if (_isDisabled) return;
    LogLine("Sending event GameFinished");
    const GAProgression status = finished.levelCompleted ? GAProgression::Complete : GAProgression::Fail;
    // The facade carries scores as float, while a progression event takes a 32-bit integer, hence
    // the conversion. A missing score stays missing.
    _gameAnalyticsWrapper.SendProgressEvent(status, finished.levelNumber, ToIntegerScore(finished.score));
}

void GameAnalyticsProvider::OnCustomEvent(const std::string& eventName) {
    if (_isDisabled) return;
    LogLine("Sending event " + eventName);
    // With nullopt the wrapper picks the SDK call that takes no number, so the event is not
    // recorded with a value of 0.
    _gameAnalyticsWrapper.SendDesignEvent(eventName, std::nullopt);
}

void GameAnalyticsProvider::OnCustomEvent(const CustomValueEventValue& customValue) {
    if (_isDisabled) return;
    LogLine("Sending event " + customValue.eventName);
    _gameAnalyticsWrapper.SendDesignEvent(customValue.eventName, customValue.value);
}

std::optional<std::int32_t> GameAnalyticsProvider::ToIntegerScore(std::optional<float> score) {
    // NaN has to be caught first: it fails both range comparisons below and would reach the cast,
    // whose result is undefined for it.
    if (!score || std::isnan(*score)) return std::nullopt;
    // 2^31 is the first float above the range; -2^31 is exactly representable.
    if (*score >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (*score <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    // The value now lies strictly between the two limits, so the cast is defined. It drops the
    // fraction: 99.9 gives 99 and -1.5 gives -1, while 3000000000 has already been returned as
    // 2147483647.
    return static_cast<std::int32_t>(*score);
}

void GameAnalyticsProvider::LogLine(std::string_view text) const {
    if (!_loggingEnabled) return;
    engine::Log::Info(std::string(_nameTag) + std::string(text));
}

}  // namespace Quorvanta::Analytics
