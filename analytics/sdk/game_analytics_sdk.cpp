/*
 * Records analytics events locally, in memory and as one JSON line each in a file under the
 * persistent data path. The New methods fill in an event of kind progression or design, and Record
 * stamps it with time and user id, has Append write it and then stores it. A failed write does not
 * stop the in-memory record or later attempts to write.
 */
#include "analytics/sdk/game_analytics_sdk.hpp"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/regular_file.hpp"

namespace Quorvanta::Analytics::Sdk {
namespace {

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // Fills the caller's own struct, unlike gmtime, which returns a pointer to shared static
    // storage.
    gmtime_r(&now, &utc);
    char text[32];
    // With a four-digit year the text has 20 characters plus the terminator, which fits the 32
    // bytes. The Z marks UTC and is right only because the time was broken down with gmtime_r.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

nlohmann::json ToJson(const GameAnalyticsEvent& event) {
    nlohmann::json line;
    line["time"] = event.time;
    // The user id is written even when absent, as null, whereas a missing score or value leaves
    // its key out of the line.
    line["userId"] = event.userId ? nlohmann::json(*event.userId) : nlohmann::json(nullptr);
    line["kind"] = event.kind;
    // The kind decides the remaining keys: a progression gets status and progression, anything
    // else gets eventName.
    if (event.kind == "progression") {
        line["status"] = GameAnalyticsSdk::StatusName(event.status);
        line["progression"] = event.progression;
        if (event.score) line["score"] = *event.score;
        return line;
    }
    line["eventName"] = event.eventName;
    if (event.value) line["value"] = *event.value;
    return line;
}

}  // namespace

// Only a root object can outlive its scene; a nested SDK lives and dies with its parent.
void GameAnalyticsSdk::Awake() {
    if (transform().parent() == nullptr) engine::DontDestroyOnLoad(gameObject());
}

void GameAnalyticsSdk::NewProgressionEvent(GAProgressionStatus status, const std::string& progression) {
    GameAnalyticsEvent event;
    event.kind = "progression";
    event.status = status;
    event.progression = progression;
    Record(std::move(event));
}

void GameAnalyticsSdk::NewProgressionEvent(GAProgressionStatus status, const std::string& progression,
                                           std::int32_t score) {
    GameAnalyticsEvent event;
    event.kind = "progression";
    event.status = status;
    event.progression = progression;
    event.score = score;
    Record(std::move(event));
}

void GameAnalyticsSdk::NewDesignEvent(const std::string& eventName) {
    GameAnalyticsEvent event;
    event.kind = "design";
    event.eventName = eventName;
    Record(std::move(event));
}

void GameAnalyticsSdk::NewDesignEvent(const std::string& eventName, float eventValue) {
    GameAnalyticsEvent event;
    event.kind = "design";
    event.eventName = eventName;
    event.value = eventValue;
    Record(std::move(event));
}

std::string GameAnalyticsSdk::EventsFilePath() {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / eventsFileName).string();
}

std::string GameAnalyticsSdk::StatusName(GAProgressionStatus status) {
    switch (status) {
        case GAProgressionStatus::Start:
            return "Start";
        case GAProgressionStatus::Complete:
            return "Complete";
        case GAProgressionStatus::Fail:
            return "Fail";
        // Leaves the switch for the final return, which also covers numbers outside the enum;
        // those are possible because the wrapper casts from an integer. Without a default label,
        // compilers can warn about an enumerator that is not handled.
        case GAProgressionStatus::Undefined:
            break;
    }
    return "Undefined";
}

void GameAnalyticsSdk::Record(GameAnalyticsEvent event) {
    // This is the time at which the SDK receives the event. A report that waited in the manager's
    // queue gets the time of its release, not of its making.
    event.time = UtcNow();
    // Copied into each event, so events already recorded keep the id they were made with.
    event.userId = _customUserId;
    // Must come before the push_back, which moves the event's contents away.
    Append(event);
    _events.push_back(std::move(event));
}

void GameAnalyticsSdk::Append(const GameAnalyticsEvent& event) {
    const std::string path = EventsFilePath();
    std::error_code ec;
    // The error code overload does not throw on a file system error; a folder that could not be
    // made shows up below as a failed write.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    try {
        // When this throws, the event is not written to the file, but Record still keeps it in
        // memory.
        engine::RequireRegularFileOrNothing(path);
    } catch (const engine::NotARegularFile& e) {
        // The flag is shared with the check at the end, so only the first failure of either sort
        // is logged, not one for each event.
        if (!_writeFailureReported) engine::Log::Warning(std::string("GameAnalytics: ") + e.what());
        _writeFailureReported = true;
        return;
    }
    // Opened anew for each event in append mode, so lines from earlier events and earlier runs are
    // kept.
    std::ofstream out(path, std::ios::app);
    // Invalid UTF-8 in a name is replaced rather than losing the line.
    out << ToJson(event).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Pushes the buffered line out before the check, so that a failed write is visible in the
    // stream state.
    out.flush();
    if (out || _writeFailureReported) return;
    _writeFailureReported = true;
    engine::Log::Warning("GameAnalytics: cannot write " + path);
}

}  // namespace Quorvanta::Analytics::Sdk
