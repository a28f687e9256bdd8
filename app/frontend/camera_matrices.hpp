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

// The view when no camera brain has output yet: above and behind the origin, looking at it.
engine::CameraPose FallbackPose();

}  // namespace app::frontend
