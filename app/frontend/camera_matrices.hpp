#pragma once

#include "app/frontend/matrix4.hpp"
#include "engine/camera/camera_pose.hpp"

namespace app::frontend {

// The scenes are left-handed (x right, y up, z forward); OpenGL's eye space looks down -z.
// The view matrix mirrors z on the way, so a mesh whose triangles turn counter-clockwise
// around their outward normal in scene space shows clockwise on screen: the renderer sets
// glFrontFace(GL_CW) for unmirrored models.
Matrix4 ViewMatrix(const engine::CameraPose& pose);

// A right-handed OpenGL perspective: depth from -1 at `nearPlane` to 1 at `farPlane`.
Matrix4 PerspectiveMatrix(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);

struct CameraMatrices {
    Matrix4 view;
    Matrix4 projection;
    Matrix4 viewProjection;
};
CameraMatrices MakeCameraMatrices(const engine::CameraPose& pose, float aspect, float nearPlane = 0.1f,
                                  float farPlane = 500.0f);

// The levels are laid out for a 16:9 window. A narrower one (a phone held upright) would see a
// slice of them, most of it the far ground. There the camera keeps the point where its view
// meets the ground and, the narrower the window, looks down more steeply, from farther away
// (sqrt of the aspect's shortfall, at most twice as far) and with a wider field of view, so
// the view takes in more of the level's width and its top stays on the ground. A view that
// never meets the ground only widens its field of view.
inline constexpr float kAuthoredAspect = 16.0f / 9.0f;
inline constexpr float kMaxPullBack = 2.0f;
inline constexpr float kNarrowPitch = 70.0f;        // degrees below the horizon at the narrowest
inline constexpr float kNarrowFieldOfView = 75.0f;  // vertical, degrees, at the narrowest
float PullBackFor(float aspect);
engine::CameraPose FramePose(const engine::CameraPose& pose, float aspect, float groundHeight = 0.0f);

// The view when no camera brain has output yet: above and behind the origin, looking at it.
engine::CameraPose FallbackPose();

}  // namespace app::frontend
