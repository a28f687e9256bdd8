#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "analytics/settings/runtime_platform.hpp"

namespace Quorvanta::Analytics {

// The analytics settings asset: which keys are configured and whether the package logs.
// A key field holding exactly "ignore" is not configured; an absent field is nullopt.
class AnalyticsSettings {
public:
    static constexpr std::string_view resourcePath = "Quorvanta/AnalyticsSettings";
    static constexpr std::string_view assetType = "Quorvanta.Analytics.AnalyticsSettings";

    // The settings of this run, loaded on first use.
    static const AnalyticsSettings& Instance();

    // The asset from the resources, or the initial values with the "no settings" log line.
    static std::unique_ptr<AnalyticsSettings> Load();
    // The asset at content/Resources/<path>.json, or null when it is missing or unreadable.
    static std::unique_ptr<AnalyticsSettings> LoadFromResources(std::string_view path);
    // Settings from an asset's fields; a field left out keeps its initial value.
    static std::unique_ptr<AnalyticsSettings> FromFields(const nlohmann::json& fields);

    std::optional<std::string> GetGameKey(RuntimePlatform platform) const;
    std::optional<std::string> GetSecretKey(RuntimePlatform platform) const;

    const std::optional<std::string>& FacebookAppId() const { return _facebookAppId; }
    bool LoggingEnabled() const { return _loggingEnabled; }

private:
    static std::optional<std::string> ConfiguredKey(const std::optional<std::string>& field);

    std::optional<std::string> _gameAnalyticsIosGameKey = "ignore";
    std::optional<std::string> _gameAnalyticsIosSecretKey = "ignore";
    std::optional<std::string> _gameAnalyticsAndroidGameKey = "ignore";
    std::optional<std::string> _gameAnalyticsAndroidSecretKey = "ignore";
    std::optional<std::string> _facebookAppId;
    bool _loggingEnabled = false;

    static std::unique_ptr<AnalyticsSettings> _instance;
};

}  // namespace Quorvanta::Analytics
