#include "app/frontend/camera_matrices.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

namespace app::frontend {

Matrix4 ViewMatrix(const engine::CameraPose& pose) {
    const Matrix4 inverseRotation = RotationMatrix(pose.rotation.Normalized().Inverse());
    const Matrix4 toCamera = inverseRotation * TranslationMatrix(-pose.position);
    return ScaleMatrix({1, 1, -1}) * toCamera;
}

Matrix4 PerspectiveMatrix(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
    const float fov = glm::radians(std::clamp(verticalFovDegrees, 1.0f, 179.0f));
    return glm::perspective(fov, aspect > 1e-6f ? aspect : 1.0f, nearPlane, farPlane);
}

CameraMatrices MakeCameraMatrices(const engine::CameraPose& pose, float aspect, float nearPlane,
                                  float farPlane) {
    CameraMatrices c;
    c.view = ViewMatrix(pose);
    c.projection = PerspectiveMatrix(pose.fieldOfView, aspect, nearPlane, farPlane);
    c.viewProjection = c.projection * c.view;
    return c;
}

engine::CameraPose FallbackPose() {
    engine::CameraPose pose;
    pose.position = {0, 12, -14};
    pose.rotation = engine::Quaternion::LookRotation(engine::Vector3{0, 0, 2} - pose.position);
    pose.fieldOfView = 60.0f;
    return pose;
}

}  // namespace app::frontend
