#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class VirtualCamera;

// The engine's list of virtual cameras that have been enabled, and the clock that orders
// their activations so that the most recently raised of equal priorities wins.
class VirtualCameraRegistry : public Subsystem {
public:
    explicit VirtualCameraRegistry(Engine&) {}

    int64_t NextActivation() { return ++_activations; }
    void Add(VirtualCamera& camera);
    // Cameras that are still alive, in the order they were first enabled; destroyed ones drop out.
    const std::vector<Ref<VirtualCamera>>& cameras();

private:
    std::vector<Ref<VirtualCamera>> _cameras;
    int64_t _activations = 0;
};

}  // namespace engine
