#pragma once

namespace engine {

class PhysicsWorld {
public:
    void DetectTriggers() {}
};

}  // namespace engine
