/*
 * Prefixes the path with "Resources/" and loads it through the current engine's content store.
 */
#include "engine/content/resources.hpp"

namespace engine {

Asset* Resources::LoadAsset(const std::string& path) {
    return Engine::current().GetSubsystem<ContentStore>().LoadAsset("Resources/" + path);
}

}  // namespace engine
