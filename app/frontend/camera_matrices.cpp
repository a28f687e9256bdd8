/*
 * Builds the view and projection matrices from a camera pose and adapts a pose to narrow windows.
 * PullBackFor turns the aspect into a distance factor, and FramePose uses it to move, tilt and
 * widen the camera around the ground point it looks at. FramePose returns a new pose, which can
 * then go to MakeCameraMatrices.
 */
#include "app/frontend/camera_matrices.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

namespace app::frontend {

Matrix4 ViewMatrix(const engine::CameraPose& pose) {
    // A view matrix undoes the camera's placement, so the position is removed first and the
    // rotation second, with the z flip last.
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

float PullBackFor(float aspect) {
    // Written as a negated comparison so that NaN also gives 1, along with zero and negative
    // aspects.
    if (!(aspect > 0) || aspect >= kAuthoredAspect) return 1.0f;
    // A square window gives sqrt(1.78), about 1.33. The limit of 2 is reached at an aspect of 4/9.
    return std::min(std::sqrt(kAuthoredAspect / aspect), kMaxPullBack);
}

engine::CameraPose FramePose(const engine::CameraPose& pose, float aspect, float groundHeight) {
    const float pullBack = PullBackFor(aspect);
    if (pullBack <= 1.0f) return pose;
    // How far from the authored window towards an upright phone, 0 to 1.
    const float share = (pullBack - 1.0f) / (kMaxPullBack - 1.0f);
    engine::CameraPose framed = pose;
    // The max keeps a camera that is already wider than the narrow value from being narrowed. At
    // 60 degrees and a share of 1/3 the result is 65.
    framed.fieldOfView =
        std::max(pose.fieldOfView, pose.fieldOfView + (kNarrowFieldOfView - pose.fieldOfView) * share);
    const engine::Vector3 forward = pose.rotation.Normalized() * engine::Vector3{0, 0, 1};
    const float height = pose.position.y - groundHeight;
    // A view that never meets the ground only widens.
    if (forward.y > -0.1f || height <= 0) return framed;
    // Forward has length 1, so a camera 12 above the ground with forward.y at -0.6 meets it 20
    // units along its view.
    const float distance = height / -forward.y;
    const engine::Vector3 focus = pose.position + forward * distance;
    const engine::Vector3 flat{forward.x, 0, forward.z};
    engine::Vector3 view = forward;
    const float pitch = std::asin(std::clamp(-forward.y, -1.0f, 1.0f));
    const float steep = glm::radians(kNarrowPitch);
    // Looking straight down leaves no horizontal heading to tilt around, and a view already steep
    // enough keeps its rotation.
    if (flat.magnitude() > 1e-3f && pitch < steep) {
        const float tilted = pitch + (steep - pitch) * share;
        view = flat.normalized() * std::cos(tilted) + engine::Vector3{0, -std::sin(tilted), 0};
        framed.rotation = engine::Quaternion::LookRotation(view);
    }
    // Stepping back from the focus along the new view keeps that ground point in the centre of the
    // screen.
    framed.position = focus - view * (distance * pullBack);
    return framed;
}

engine::CameraPose FallbackPose() {
    engine::CameraPose pose;
    pose.position = {0, 12, -14};
    pose.rotation = engine::Quaternion::LookRotation(engine::Vector3{0, 0, 2} - pose.position);
    pose.fieldOfView = 60.0f;
    return pose;
}

}  // namespace app::frontend
