/*
 * Compile-time string constants for event and attribute names. As constexpr string_views over
 * literals, they need no allocation and stay valid for the whole run of the program.
 */
#pragma once

#include <string_view>

namespace Quorvanta::Analytics {

// The package's names for its events and attributes.
struct EventStrings {
    static constexpr std::string_view attrCustomUserId = "custom_user_id";
    static constexpr std::string_view _eventGameStarted = "game_started";
    static constexpr std::string_view _eventGameCompleted = "game_completed";
    static constexpr std::string_view _eventGameFailed = "game_failed";
    static constexpr std::string_view _attrLevelNumber = "level_number";
    static constexpr std::string_view _attrScore = "score";
    static constexpr std::string_view _attrEventValue = "event_value";
};

}  // namespace Quorvanta::Analytics
