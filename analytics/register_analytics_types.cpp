/*
 * Describes the fields of the settings asset to the content system and registers that asset type
 * together with the two sample components. The samples' own descriptions stand in their source
 * files, next to their methods.
 */
#include "analytics/register_analytics_types.hpp"

#include "analytics/samples/load_scene.hpp"
#include "analytics/samples/send_test_events.hpp"
#include "analytics/settings/analytics_settings_asset.hpp"

namespace Quorvanta::Analytics {

TROWEL_ASSET(AnalyticsSettingsAsset, "Quorvanta.Analytics.AnalyticsSettings",
             TROWEL_FIELD(_gameAnalyticsIosGameKey), TROWEL_FIELD(_gameAnalyticsIosSecretKey),
             TROWEL_FIELD(_gameAnalyticsAndroidGameKey), TROWEL_FIELD(_gameAnalyticsAndroidSecretKey),
             TROWEL_FIELD(_facebookAppId), TROWEL_FIELD(_loggingEnabled))

void RegisterAnalyticsTypes() {
    engine::Register<AnalyticsSettingsAsset>();
    engine::Register<Samples::SendTestEvents>();
    engine::Register<Samples::LoadScene>();
}

}  // namespace Quorvanta::Analytics
