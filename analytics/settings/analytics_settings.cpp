/*
 * Turns a JSON resource into one settings object that lasts for the run. Instance calls Load once,
 * Load tries the resource through LoadFromResources, and FromFields copies the recognised fields
 * over the initial values. The key getters then choose a field by platform and pass it through
 * ConfiguredKey, which separates a key that is switched off from one that is null.
 */
#include "analytics/settings/analytics_settings.hpp"

#include "analytics/settings/resource_asset.hpp"
#include "engine/core/log.hpp"

namespace Quorvanta::Analytics {

std::unique_ptr<AnalyticsSettings> AnalyticsSettings::_instance;

namespace {

// A text field of the asset: a string, or nullopt for JSON null; anything else leaves the
// initial value in place.
void ReadTextField(const nlohmann::json& fields, const char* name, std::optional<std::string>& field) {
    auto it = fields.find(name);
    if (it == fields.end()) return;
    if (it->is_null()) {
        field.reset();
        return;
    }
    // A value of the wrong type is ignored: a number under a game key leaves "ignore" there, so
    // the key still counts as not configured.
    if (it->is_string()) field = it->get<std::string>();
}

void ReadBoolField(const nlohmann::json& fields, const char* name, bool& field) {
    auto it = fields.find(name);
    if (it != fields.end() && it->is_boolean()) field = it->get<bool>();
}

}  // namespace

const AnalyticsSettings& AnalyticsSettings::Instance() {
    // The result is kept even when it holds only initial values, so a resource that appears later
    // in the run is not picked up.
    if (!_instance) _instance = Load();
    return *_instance;
}

std::unique_ptr<AnalyticsSettings> AnalyticsSettings::Load() {
    if (auto loaded = LoadFromResources(resourcePath)) return loaded;
    engine::Log::Info("QUORVANTA ANALYTICS: There's no analytics settings. Creating a new one.");
    return std::make_unique<AnalyticsSettings>();
}

std::unique_ptr<AnalyticsSettings> AnalyticsSettings::LoadFromResources(std::string_view path) {
    std::optional<nlohmann::json> fields = LoadResourceAssetFields(path, assetType);
    if (!fields) return nullptr;
    return FromFields(*fields);
}

std::unique_ptr<AnalyticsSettings> AnalyticsSettings::FromFields(const nlohmann::json& fields) {
    auto settings = std::make_unique<AnalyticsSettings>();
    // Fields are read one by one, so a bad one costs only itself and the others still load.
    if (!fields.is_object()) return settings;
    ReadTextField(fields, "_gameAnalyticsIosGameKey", settings->_gameAnalyticsIosGameKey);
    ReadTextField(fields, "_gameAnalyticsIosSecretKey", settings->_gameAnalyticsIosSecretKey);
    ReadTextField(fields, "_gameAnalyticsAndroidGameKey", settings->_gameAnalyticsAndroidGameKey);
    ReadTextField(fields, "_gameAnalyticsAndroidSecretKey", settings->_gameAnalyticsAndroidSecretKey);
    ReadTextField(fields, "_facebookAppId", settings->_facebookAppId);
    ReadBoolField(fields, "_loggingEnabled", settings->_loggingEnabled);
    return settings;
}

std::optional<std::string> AnalyticsSettings::GetGameKey(RuntimePlatform platform) const {
    if (platform == RuntimePlatform::Android) return ConfiguredKey(_gameAnalyticsAndroidGameKey);
    if (platform == RuntimePlatform::IPhonePlayer) return ConfiguredKey(_gameAnalyticsIosGameKey);
    // Other platforms get an empty string and not nullopt, the same answer as for a key set to
    // "ignore".
    return std::string();
}

std::optional<std::string> AnalyticsSettings::GetSecretKey(RuntimePlatform platform) const {
    if (platform == RuntimePlatform::Android) return ConfiguredKey(_gameAnalyticsAndroidSecretKey);
    if (platform == RuntimePlatform::IPhonePlayer) return ConfiguredKey(_gameAnalyticsIosSecretKey);
    return std::string();
}

std::optional<std::string> AnalyticsSettings::ConfiguredKey(const std::optional<std::string>& field) {
    // A nullopt field compares unequal to the text, so it is returned as nullopt. "ignore" gives
    // an empty string, while "Ignore" or "abc" comes back unchanged because the match is exact.
    if (field != "ignore") return field;
    return std::string();
}

}  // namespace Quorvanta::Analytics
