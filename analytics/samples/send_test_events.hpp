#pragma once

#include "analytics/manager/analytics_manager.hpp"
#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace Quorvanta::Analytics::Samples {

// Buttons of a test scene that send one report each. The facade is shared by every
// instance: the last one injected wins.
class SendTestEvents : public engine::Component {
    TROWEL_REFLECTED;

public:
    void Construct(AnalyticsManager& analyticsManager);

    void SendGameStartEvent();
    void SendGameCompletedEvent();
    void SendGameFailedEvent();
    void SendCustomEvent();
    void SendCustomEventWithValue();

private:
    static inline engine::Ref<AnalyticsManager> _analyticsManager;
};

}  // namespace Quorvanta::Analytics::Samples
