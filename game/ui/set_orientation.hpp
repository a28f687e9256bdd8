#pragma once

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/math/vector3.hpp"

// Gives its object a fixed world orientation, whatever its parents do.
class SetOrientation : public engine::Component {
    TROWEL_REFLECTED;

public:
    engine::Vector3 worldOrientation;  // Euler angles in radians: z first, then x, then y

    void Start() override;
    void Set();
};
