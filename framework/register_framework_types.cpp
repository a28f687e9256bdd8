#include "framework/register_framework_types.hpp"

#include "framework/save/save_settings_asset.hpp"

namespace Quorvanta::Lite::Utils {
TROWEL_ASSET(SaveSettingsAsset, "Quorvanta.Lite.Utils.SaveSettings", TROWEL_FIELD(_hashKey))
}

namespace Quorvanta::Lite {

void RegisterFrameworkTypes() {
    engine::Register<Utils::SaveSettingsAsset>();
}

}  // namespace Quorvanta::Lite
