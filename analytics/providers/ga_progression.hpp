/*
 * Numbers the progression states. GameAnalyticsWrapper casts these numbers straight to the SDK's
 * own enum, so the two numberings must agree.
 */
#pragma once

#include <cstdint>

namespace Quorvanta::Analytics {

enum class GAProgression : std::int32_t {
    Undefined = 0,
    Start = 1,
    Complete = 2,
    Fail = 3,
};

}  // namespace Quorvanta::Analytics
