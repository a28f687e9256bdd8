#pragma once

#include "engine/core/component.hpp"

namespace engine {

// A physics body. The world does not simulate bodies: the flags are kept for the game to set
// and read, and a body marks its colliders (on its object and below) as one unit that also
// receives their trigger messages.
//
// The lifecycle hooks are final: they tell the world that which colliders share a body may
// have changed.
class Rigidbody : public Component {
public:
    bool isKinematic = false;
    bool useGravity = true;

    void Awake() final { BodiesChanged(); }
    void OnEnable() final { BodiesChanged(); }
    void OnDisable() final { BodiesChanged(); }
    void OnDestroy() final { BodiesChanged(); }

private:
    void BodiesChanged();
};

}  // namespace engine
