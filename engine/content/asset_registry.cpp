/*
 * Provides the one shared registry, built on the first call.
 */
#include "engine/content/asset_registry.hpp"

namespace engine {

AssetRegistry& AssetRegistry::Instance() {
    static AssetRegistry registry;
    return registry;
}

}  // namespace engine
