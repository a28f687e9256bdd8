/*
 * Checks the camera and model matrices against geometry that can be worked out by hand. Points go
 * through the combined view and projection and must land at known screen positions, with depth
 * from -1 at the near plane to 1 at the far plane. Determinant signs guard the handedness that
 * decides front faces, and model and normal matrices are compared with direct vector arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/frontend/camera_matrices.hpp"

using namespace app::frontend;
using engine::CameraPose;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Builds a pose at one point facing another, so the target should project to the middle of the
// screen.
CameraPose Looking(Vector3 from, Vector3 at, float fov = 60.0f) {
    return {from, Quaternion::LookRotation(at - from), fov};
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(CameraMatrices, ScenePointsLandWhereTheCameraSeesThem) {
    // tan(30°) at distance 5 reaches the top edge of a 60° view; aspect 2 doubles the width.
    const float edge = 5 * std::tan(30.0f * 3.14159265f / 180);
    // With edge about 2.89, the half width at distance 5 is about 5.77, so a point edge to the
    // right lands at x = 0.5. The moved camera stands at z = -3 and its point at z = 2, again 5
    // ahead, and edge below the camera gives y = -1.
    struct Case {
        const char* label;
        CameraPose pose;
        Vector3 point;
        float ndcX, ndcY;
    } cases[] = {
        {"ahead", {{}, Quaternion::identity(), 60}, {0, 0, 5}, 0, 0},
        {"right is right", {{}, Quaternion::identity(), 60}, {edge, 0, 5}, 0.5f, 0},
        {"up is up", {{}, Quaternion::identity(), 60}, {0, edge, 5}, 0, 1},
        {"moved camera", {{10, 2, -3}, Quaternion::identity(), 60}, {10, 2 - edge, 2}, 0, -1},
        {"turned to +x", {{}, Quaternion::Euler(0, 90, 0), 60}, {5, 0, 0}, 0, 0},
        {"turned: its right is -z", {{}, Quaternion::Euler(0, 90, 0), 60}, {5, 0, -edge}, 0.5f, 0},
        {"looking down at a target", Looking({0, 10, -10}, {1, 0, 2}), {1, 0, 2}, 0, 0},
        {"fallback sees the origin area", FallbackPose(), {0, 0, 2}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CameraMatrices m = MakeCameraMatrices(c.pose, 2.0f);
        const Vector3 ndc = TransformPoint(m.viewProjection, c.point);
        EXPECT_NEAR(ndc.x, c.ndcX, 1e-4f);
        EXPECT_NEAR(ndc.y, c.ndcY, 1e-4f);
        // Strictly between the two clip planes, so the point would not be clipped.
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
        // In front of the camera means negative eye-space z.
        EXPECT_LT(TransformPoint(m.view, c.point).z, 0.0f);
    }
}

TEST(CameraMatrices, DepthRunsFromTheNearPlaneToTheFarPlane) {
    const CameraPose pose{{1, 1, 1}, Quaternion::identity(), 45};
    const CameraMatrices m = MakeCameraMatrices(pose, 1.5f, 0.5f, 100.0f);
    // The camera stands at z = 1, so the near plane at 0.5 is z = 1.5 and the far plane at 100 is
    // z = 101.
    EXPECT_NEAR(TransformPoint(m.viewProjection, {1, 1, 1.5f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(TransformPoint(m.viewProjection, {1, 1, 101}).z, 1.0f, 1e-3f);
    const float mid = TransformPoint(m.viewProjection, {1, 1, 11}).z;
    const float far = TransformPoint(m.viewProjection, {1, 1, 51}).z;
    // Distances 10 and 50: depth has to grow with distance or nearer things would lose the depth
    // test.
    EXPECT_LT(mid, far);
    // Behind the camera: positive eye-space z, so clipping drops it.
    EXPECT_GT(TransformPoint(m.view, {1, 1, -4}).z, 0.0f);
}

TEST(CameraMatrices, TheViewMirrorsTheScenesHandedness) {
    // The renderer picks its front face from this sign (see camera_matrices.hpp).
    EXPECT_LT(Determinant3(ViewMatrix(Looking({3, 4, 5}, {0, 0, 0}))), 0.0f);
    // Rotation keeps the sign and the scale contributes 2 * 1 * 3 = 6, so the result is positive.
    // One negative scale axis, as on the next line, flips it.
    EXPECT_GT(Determinant3(ModelMatrix({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 1, 3})), 0.0f);
    EXPECT_LT(Determinant3(ScaleMatrix({-1, 1, 1})), 0.0f);
}

TEST(CameraMatrices, ModelMatrixAgreesWithTheTransformAndNormalsStayPerpendicular) {
    const Quaternion r = Quaternion::Euler(30, 45, 10);
    const Vector3 s{2, 0.5f, 3}, t{4, -1, 7};
    const Matrix4 model = ModelMatrix(t, r, s);
    const Vector3 local{0.3f, -0.2f, 0.9f};
    // Fixes the order: scale first, then rotate, then translate.
    ExpectNear(TransformPoint(model, local), t + r * Vector3::Scale(s, local));

    // A tangent of a surface and that surface's normal stay at right angles under any scale.
    const Vector3 tangent{1, 1, 0}, normal = Vector3{1, -1, 0}.normalized();
    const Vector3 movedTangent = TransformDirection(model, tangent);
    const Vector3 movedNormal = TransformDirection(NormalMatrix(model), normal);
    // The plain model matrix would fail here. Before rotation, the scale turns (1, 1, 0) and (1,
    // -1, 0) into (2, 0.5, 0) and (2, -0.5, 0), whose dot product is 3.75 instead of 0.
    EXPECT_NEAR(Vector3::Dot(movedTangent, movedNormal), 0.0f, 1e-4f);
    // A zero scale has no inverse to build a normal matrix from, so the normal has to come through
    // as it was.
    ExpectNear(TransformDirection(NormalMatrix(ScaleMatrix({0, 1, 1})), normal),
               normal);  // singular: unchanged
}

}  // namespace
