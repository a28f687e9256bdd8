/*
 * Reads the save settings straight from their JSON resource, without the asset system. Each failed
 * check returns the settings with their defaults, so a missing or malformed file does not stop the
 * caller.
 */
#include "framework/save/save_settings.hpp"

#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/application.hpp"
#include "engine/core/regular_file.hpp"

namespace Quorvanta::Lite::Utils {

SaveSettings SaveSettings::Load() {
    return LoadFile(engine::Application::contentDirectory() + "/Resources/" + kResourcePath + ".json");
}

SaveSettings SaveSettings::LoadFile(const std::string& path) {
    SaveSettings settings;
    const std::optional<std::string> text = engine::ReadRegularFile(path);
    if (!text) return settings;
    // With exceptions off, bad JSON yields a discarded value, which the object check below turns
    // away.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) return settings;
    const auto fields = json.find("fields");
    if (fields == json.end() || !fields->is_object()) return settings;
    const auto key = fields->find("_hashKey");
    if (key == fields->end() || !key->is_number_integer()) return settings;
    // Tested at 64 bits before narrowing, as get<std::int32_t>() would wrap: 3000000000 would
    // become -1294967296. Here it leaves the default in place.
    const bool inRange = key->is_number_unsigned() ? std::in_range<std::int32_t>(key->get<std::uint64_t>())
                                                   : std::in_range<std::int32_t>(key->get<std::int64_t>());
    if (inRange) settings._hashKey = key->get<std::int32_t>();
    return settings;
}

}  // namespace Quorvanta::Lite::Utils
