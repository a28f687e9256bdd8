#pragma once

#include "engine/camera/camera_pose.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

// Where a world-space canvas shows on screen this frame.
struct WorldCanvasPlacement {
    bool visible = false;  // false behind the camera or too close to it
    Vector2 point;         // window pixels, y down: where the canvas's world position projects
    float scale = 0;       // window pixels per reference pixel at that depth
    float depth = 0;       // metres along the view direction, for drawing far ones first
};

// Limits on the on-screen scale so that a sign far away stays readable and one next to the
// camera does not fill the screen.
struct WorldCanvasScaleLimits {
    float minimum = 0.45f;
    float maximum = 1.6f;
};

// Projects `worldPosition` with the camera's pinhole (left-handed: x right, y up, z forward;
// vertical field of view in degrees) onto a window of `screenSize` pixels. One reference pixel
// spans `worldPixelSize` metres; its on-screen size follows the distance, within `limits`.
WorldCanvasPlacement ProjectWorldCanvas(const CameraPose& camera, Vector2 screenSize, Vector3 worldPosition,
                                        float worldPixelSize, WorldCanvasScaleLimits limits = {},
                                        float nearPlane = 0.1f);

}  // namespace engine
