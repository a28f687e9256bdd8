#pragma once

#include <optional>
#include <string>

namespace Quorvanta::Analytics {

// What the facade publishes for a level that ended.
struct GameFinishedValue {
    std::string levelNumber;
    bool levelCompleted = false;
    std::optional<float> score;
};

// What the facade publishes for a custom event with a number.
struct CustomValueEventValue {
    std::string eventName;
    float value = 0;
};

}  // namespace Quorvanta::Analytics
