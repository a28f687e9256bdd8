#pragma once

#include <cstdint>

namespace Quorvanta::Lite::Utils {

// How a write request treats the cooldown window of a throttled store.
enum class SaveMode : std::int32_t {
    Normal = 0,  // write unless the cooldown window is running
    Force = 1,   // always write, and restart the window
    Skip = 2,    // never write; the change waits in memory for a later write
};

}  // namespace Quorvanta::Lite::Utils
