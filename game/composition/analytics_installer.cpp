/*
 * Builds the analytics facade at binding time and starts the social SDK from Awake.
 * InstallBindings hands the wrapper to the facade, binds it, initialises it with the user id and
 * passes it to the debug options. The SDK start runs apart from this and touches neither the
 * facade nor the container.
 */
#include "game/composition/analytics_installer.hpp"

#include "analytics/providers/game_analytics_wrapper.hpp"
#include "analytics/sdk/social_sdk.hpp"
#include "analytics/settings/analytics_settings.hpp"
#include "analytics/user_id/user_id_manager.hpp"
#include "engine/core/log.hpp"
#include "game/composition/debug_options.hpp"

namespace Quorvanta::GameName {

using Quorvanta::Analytics::AnalyticsSettings;

void AnalyticsInstaller::Awake() {
    InitializeFacebook();
}

void AnalyticsInstaller::InstallBindings(engine::DiContainer& container) {
    const AnalyticsSettings& settings = AnalyticsSettings::Instance();
    auto wrapper = std::make_unique<Quorvanta::Analytics::GameAnalyticsWrapper>();
    // The container and the debug options get a reference, so the member must own the facade for
    // as long as they use it.
    _analyticsManager =
        std::make_unique<Quorvanta::Analytics::AnalyticsManager>(settings, std::move(wrapper));
    container.BindInstance<Quorvanta::Analytics::AnalyticsManager>(*_analyticsManager);
    Quorvanta::Analytics::UserIdManager userIdManager;
    const std::string userId = userIdManager.GetUserId();
    _analyticsManager->QuorvantaInitialize(true, userId);
    DebugOptions::AddAnalyticsDependencies(*_analyticsManager);
}

std::vector<std::type_index> AnalyticsInstaller::BoundServices() const {
    return {typeid(Quorvanta::Analytics::AnalyticsManager)};
}

void AnalyticsInstaller::InitializeFacebook() {
    using Quorvanta::Analytics::Sdk::SocialSdk;
    // An SDK that is already up is only activated, not initialised again.
    if (SocialSdk::IsInitialized()) {
        SocialSdk::ActivateApp();
        return;
    }
    // The callback may run after this installer is gone, so it holds a checked handle instead of a
    // bare this.
    engine::Ref<AnalyticsInstaller> self = *this;
    SocialSdk::Init([self] {
        if (self) self->FacebookInitCallback();
    });
}

void AnalyticsInstaller::FacebookInitCallback() {
    using Quorvanta::Analytics::Sdk::SocialSdk;
    if (SocialSdk::IsInitialized()) {
        SocialSdk::ActivateApp();
        return;
    }
    if (AnalyticsSettings::Instance().LoggingEnabled())
        engine::Log::Warning("QUORVANTA ANALYTICS: Failed to Initialize the Facebook SDK");
}

TROWEL_COMPONENT(AnalyticsInstaller, "Quorvanta.GameName.AnalyticsInstaller")

}  // namespace Quorvanta::GameName
