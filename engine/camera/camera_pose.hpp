#pragma once

#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

// Where a camera is and how it looks: what the front end renders with.
struct CameraPose {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.0f;  // vertical, degrees

    static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
                a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
    }
};

}  // namespace engine
