#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Quorvanta::Analytics {

// The "fields" of the settings asset at content/Resources/<path>.json whose "type" is
// `type`; nullopt when the file is missing, unreadable, malformed or of another type.
std::optional<nlohmann::json> LoadResourceAssetFields(std::string_view path, std::string_view type);

}  // namespace Quorvanta::Analytics
