#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"

namespace Quorvanta::Analytics::Sdk {

enum class GAProgressionStatus : std::int32_t {
    Undefined = 0,
    Start = 1,
    Complete = 2,
    Fail = 3,
};

// One event as the SDK received it.
struct GameAnalyticsEvent {
    std::string time;  // UTC, ISO 8601
    std::optional<std::string> userId;
    std::string kind;  // "progression" or "design"
    GAProgressionStatus status = GAProgressionStatus::Undefined;
    std::string progression;
    std::optional<std::int32_t> score;
    std::string eventName;
    std::optional<float> value;
};

// The local analytics SDK: keeps the custom user id, whether it was initialised and every
// event it received, and appends each event as one JSON line to AnalyticsEvents.jsonl in
// the persistent data directory. On a root object it survives scene loads.
class GameAnalyticsSdk : public engine::Component {
public:
    static constexpr std::string_view eventsFileName = "AnalyticsEvents.jsonl";

    void Awake() override;

    void SetCustomId(const std::optional<std::string>& customId) { _customUserId = customId; }
    void Initialize() { _initialized = true; }

    void NewProgressionEvent(GAProgressionStatus status, const std::string& progression);
    void NewProgressionEvent(GAProgressionStatus status, const std::string& progression, std::int32_t score);
    void NewDesignEvent(const std::string& eventName);
    void NewDesignEvent(const std::string& eventName, float eventValue);

    const std::optional<std::string>& customUserId() const { return _customUserId; }
    bool isInitialized() const { return _initialized; }
    const std::vector<GameAnalyticsEvent>& events() const { return _events; }

    static std::string EventsFilePath();
    static std::string StatusName(GAProgressionStatus status);

private:
    void Record(GameAnalyticsEvent event);
    void Append(const GameAnalyticsEvent& event);

    std::optional<std::string> _customUserId;
    bool _initialized = false;
    bool _writeFailureReported = false;
    std::vector<GameAnalyticsEvent> _events;
};

}  // namespace Quorvanta::Analytics::Sdk
