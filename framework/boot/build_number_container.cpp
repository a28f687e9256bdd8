/*
 * Finds the build number container on first use and remembers it. Instance returns the remembered
 * one if set, otherwise loads the asset, and falls back to CreateDefault when loading yields
 * nothing. The fallback object belongs to an engine subsystem, so _instance is not what keeps it
 * alive.
 */
#include "framework/boot/build_number_container.hpp"

#include <memory>

#include "engine/content/resources.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace Quorvanta::Lite::Utils {
namespace {

// Owns the default instance for the engine's life, as the content store owns loaded assets.
class CreatedBuildNumberContainer : public engine::Subsystem {
public:
    explicit CreatedBuildNumberContainer(engine::Engine&) {}
    std::unique_ptr<BuildNumberContainer> instance;
};

}  // namespace

TROWEL_ASSET(BuildNumberContainer, "Quorvanta.Lite.Utils.BuildNumberContainer", TROWEL_FIELD(_buildNumber))

BuildNumberContainer& BuildNumberContainer::Instance() {
    if (_instance) return *_instance;
    BuildNumberContainer* container = engine::Resources::Load<BuildNumberContainer>(kResourcePath);
    if (!container) {
        engine::Log::Info("QUORVANTA LITE: There's no build number container. Creating a new one.");
        container = &CreateDefault();
    }
    _instance = engine::Ref<BuildNumberContainer>(container);
    return *container;
}

BuildNumberContainer& BuildNumberContainer::CreateDefault() {
    auto& created = engine::Engine::current().GetSubsystem<CreatedBuildNumberContainer>();
    // A second call destroys the container made by the first, so references to the earlier one
    // must not be used afterwards.
    created.instance = std::make_unique<BuildNumberContainer>();
    return *created.instance;
}

}  // namespace Quorvanta::Lite::Utils
