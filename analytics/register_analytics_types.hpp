#pragma once

namespace Quorvanta::Analytics {

// Registers the analytics layer's content types (call once at start-up).
void RegisterAnalyticsTypes();

}  // namespace Quorvanta::Analytics
