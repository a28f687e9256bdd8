#include "app/frontend/camera_matrices.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app::frontend {

Matrix4 ViewMatrix(const engine::CameraPose& pose) {
    const Matrix4 inverseRotation = Matrix4::Rotation(pose.rotation.Normalized().Inverse());
    const Matrix4 toCamera = inverseRotation * Matrix4::Translation(-pose.position);
    return Matrix4::Scale({1, 1, -1}) * toCamera;
}

Matrix4 PerspectiveMatrix(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
    const float fov = std::clamp(verticalFovDegrees, 1.0f, 179.0f) * std::numbers::pi_v<float> / 180.0f;
    const float f = 1.0f / std::tan(fov / 2);
    const float a = aspect > 1e-6f ? aspect : 1.0f;
    Matrix4 p;
    p.m.fill(0);
    p.at(0, 0) = f / a;
    p.at(1, 1) = f;
    p.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    p.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    p.at(3, 2) = -1;
    return p;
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
