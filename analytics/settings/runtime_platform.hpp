#pragma once

#include <cstdint>

namespace Quorvanta::Analytics {

// The platforms the analytics keys are configured for, plus the desktop ones that have none.
enum class RuntimePlatform : std::int32_t {
    Android = 0,
    IPhonePlayer = 1,
    LinuxPlayer = 2,
    WindowsPlayer = 3,
    OSXPlayer = 4,
};

}  // namespace Quorvanta::Analytics
