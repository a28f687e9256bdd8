/*
 * Moves the point into camera space, then divides by depth to get its window position and scale.
 */
#include "engine/ui/world_canvas_projection.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

WorldCanvasPlacement ProjectWorldCanvas(const CameraPose& camera, Vector2 screenSize, Vector3 worldPosition,
                                        float worldPixelSize, WorldCanvasScaleLimits limits,
                                        float nearPlane) {
    WorldCanvasPlacement placement;
    const Vector3 eye = camera.rotation.Inverse() * (worldPosition - camera.position);
    placement.depth = eye.z;
    // The clamp keeps the tangent below finite and above zero.
    const float halfFov = std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f;
    // Depth is already set here, even for a hidden canvas; the negated test also hides a NaN
    // depth.
    if (!(eye.z > nearPlane) || screenSize.y <= 0) return placement;
    // Pixels per metre at one metre's depth: half the window height over tan(fov / 2).
    const float focal = screenSize.y * 0.5f / std::tan(halfFov);
    placement.point = {screenSize.x * 0.5f + eye.x / eye.z * focal,
                       screenSize.y * 0.5f - eye.y / eye.z * focal};
    // With focal 500 and 0.01 metres per pixel, 5 metres away gives scale 1.
    placement.scale = std::clamp(worldPixelSize * focal / eye.z, limits.minimum, limits.maximum);
    placement.visible = true;
    return placement;
}

}  // namespace engine
