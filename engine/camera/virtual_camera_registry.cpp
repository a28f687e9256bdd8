/*
 * Holds each enabled camera once and prunes the dead ones when the list is asked for.
 */
#include "engine/camera/virtual_camera_registry.hpp"

#include <algorithm>

#include "engine/camera/virtual_camera.hpp"

namespace engine {

void VirtualCameraRegistry::Add(VirtualCamera& camera) {
    // A camera enabled again keeps its first place.
    for (const auto& known : _cameras)
        if (known.get() == &camera) return;
    _cameras.emplace_back(camera);
}

const std::vector<Ref<VirtualCamera>>& VirtualCameraRegistry::cameras() {
    std::erase_if(_cameras, [](const Ref<VirtualCamera>& c) { return !c; });
    return _cameras;
}

}  // namespace engine
