#pragma once

#include <cstdint>

#include "engine/content/asset.hpp"
#include "engine/content/reflect.hpp"

namespace Quorvanta::Lite::Utils {

// The content-side declaration of the save settings asset, so that the content check
// validates the shipped file. The store itself reads it through SaveSettings::Load, which
// also works before any engine runs.
class SaveSettingsAsset : public engine::Asset {
    TROWEL_REFLECTED;

public:
    std::int32_t _hashKey = 0;
};

}  // namespace Quorvanta::Lite::Utils
