/*
 * Makes the framework's assets and its components known to the engine's content system, and
 * declares the reflected field of SaveSettingsAsset.
 */
#include "framework/register_framework_types.hpp"

#include "framework/boot/build_number_container.hpp"
#include "framework/boot/load_game_scene.hpp"
#include "framework/boot/temp_icon_container.hpp"
#include "framework/save/save_settings_asset.hpp"
#include "framework/service/only_one_instance_of_this_object.hpp"

namespace Quorvanta::Lite::Utils {
// SaveSettings::LoadFile looks up "_hashKey" by name too, so a rename has to be made in both
// places.
TROWEL_ASSET(SaveSettingsAsset, "Quorvanta.Lite.Utils.SaveSettings", TROWEL_FIELD(_hashKey))
}

namespace Quorvanta::Lite {

void RegisterFrameworkTypes() {
    engine::Register<Utils::SaveSettingsAsset>();
    engine::Register<Utils::BuildNumberContainer>();
    engine::Register<Build::TempIconContainer>();
    engine::Register<Bootstrap::LoadGameScene>();
    engine::Register<AntiPattern::OnlyOneInstanceOfThisObject>();
}

}  // namespace Quorvanta::Lite
