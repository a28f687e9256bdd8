/*
 * Lets analytics tests run without a real SDK behind them. A fake wrapper turns each call into a
 * line of text in a log that the test owns, so a test can compare wording and order in one go. A
 * helper builds settings from JSON fields, with defaults that a test overrides where it cares.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/providers/igame_analytics_wrapper.hpp"
#include "analytics/settings/analytics_settings.hpp"

namespace analytics_test {

// What a fake SDK wrapper was asked to do, one line per call.
struct WrapperCalls {
    std::vector<std::string> lines;
};

class RecordingWrapper : public Quorvanta::Analytics::IGameAnalyticsWrapper {
public:
    // Keeps a reference, so the log must outlive the wrapper; in return the test can still read it
    // after handing the wrapper's ownership away.
    explicit RecordingWrapper(WrapperCalls& calls) : _calls(calls) {}

    void Instantiate(const std::optional<std::string>& customUserId) override {
        _calls.lines.push_back("Instantiate " + customUserId.value_or("<none>"));
    }
    void SendProgressEvent(Quorvanta::Analytics::GAProgression status, const std::string& progress,
                           std::optional<std::int32_t> score) override {
        // The status is written as its enum number and a missing score as "-", which keeps it
        // apart from a real score of 0.
        _calls.lines.push_back("Progress " + std::to_string(static_cast<int>(status)) + " '" + progress +
                               "' " + (score ? std::to_string(*score) : "-"));
    }
    void SendDesignEvent(const std::string& eventName, std::optional<float> eventValue) override {
        // std::to_string prints six decimals, so 300.0f is logged as 300.000000.
        _calls.lines.push_back("Design '" + eventName + "' " +
                               (eventValue ? std::to_string(*eventValue) : "-"));
    }

private:
    WrapperCalls& _calls;
};

inline std::unique_ptr<Quorvanta::Analytics::AnalyticsSettings> Settings(
    bool loggingEnabled = true, const char* gameKey = "game-key", const char* secretKey = "secret-key") {
    return Quorvanta::Analytics::AnalyticsSettings::FromFields({
        {"_gameAnalyticsAndroidGameKey", gameKey},
        {"_gameAnalyticsAndroidSecretKey", secretKey},
        {"_loggingEnabled", loggingEnabled},
    });
}

}  // namespace analytics_test
