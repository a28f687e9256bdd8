/*
 * Sends fixed sample reports through the analytics manager. Construct must have stored a manager
 * first; until then, or once that manager is gone, the button methods do nothing. A report then
 * takes the same route as one from the game: it is published at once or queued until
 * initialisation.
 */
#include "analytics/samples/send_test_events.hpp"

namespace Quorvanta::Analytics::Samples {

TROWEL_COMPONENT(SendTestEvents, "Quorvanta.Analytics.Samples.SendTestEvents",
                 TROWEL_METHOD(SendGameStartEvent), TROWEL_METHOD(SendGameCompletedEvent),
                 TROWEL_METHOD(SendGameFailedEvent), TROWEL_METHOD(SendCustomEvent),
                 TROWEL_METHOD(SendCustomEventWithValue))

void SendTestEvents::Construct(AnalyticsManager& analyticsManager) {
    // The Ref is static, so this call changes the manager for the existing instances too.
    _analyticsManager = engine::Ref<AnalyticsManager>(&analyticsManager);
}

void SendTestEvents::SendGameStartEvent() {
    if (!_analyticsManager) return;
    _analyticsManager->OnGameStarted("0");
}

void SendTestEvents::SendGameCompletedEvent() {
    if (!_analyticsManager) return;
    // The float argument picks the overload with a score, so the event carries a score of 0 rather
    // than none.
    _analyticsManager->OnGameCompleted(0.0f, "0");
}

void SendTestEvents::SendGameFailedEvent() {
    if (!_analyticsManager) return;
    _analyticsManager->OnGameFailed(0.0f, "0");
}

void SendTestEvents::SendCustomEvent() {
    if (!_analyticsManager) return;
    _analyticsManager->OnCustomEvent("Analytics:TestEvent");
}

void SendTestEvents::SendCustomEventWithValue() {
    if (!_analyticsManager) return;
    // The number selects the other overload, which publishes on the subject for valued events and
    // ends as a design event with the value 300.
    _analyticsManager->OnCustomEvent("Analytics:TestEvent:Value", 300.0f);
}

}  // namespace Quorvanta::Analytics::Samples
