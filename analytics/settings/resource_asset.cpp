/*
 * Reads a JSON resource below the content directory and hands back its fields only after the
 * declared type matches the one asked for.
 */
#include "analytics/settings/resource_asset.hpp"

#include <string>

#include "engine/core/application.hpp"
#include "engine/core/regular_file.hpp"

namespace Quorvanta::Analytics {

std::optional<nlohmann::json> LoadResourceAssetFields(std::string_view path, std::string_view type) {
    const std::string file =
        engine::Application::contentDirectory() + "/Resources/" + std::string(path) + ".json";
    const std::optional<std::string> text = engine::ReadRegularFile(file);
    if (!text) return std::nullopt;
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // catches.
    nlohmann::json asset = nlohmann::json::parse(*text, nullptr, false);
    if (asset.is_discarded() || !asset.is_object()) return std::nullopt;
    auto assetType = asset.find("type");
    if (assetType == asset.end() || !assetType->is_string() || assetType->get<std::string>() != type)
        return std::nullopt;
    auto fields = asset.find("fields");
    // An asset without fields is valid and leaves the caller's initial values in force.
    if (fields == asset.end()) return nlohmann::json::object();
    if (!fields->is_object()) return std::nullopt;
    return std::move(*fields);
}

}  // namespace Quorvanta::Analytics
