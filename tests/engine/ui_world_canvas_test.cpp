#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/world_canvas_projection.hpp"

using namespace engine;

namespace {

const Vector2 kScreen{1280, 720};
// With a 90 degree vertical view, a point one metre off axis at depth d sits 360 / d pixels
// from the centre.
CameraPose StraightAhead() {
    return {Vector3{0, 0, 0}, Quaternion::identity(), 90.0f};
}

TEST(WorldCanvasProjection, PinholeProjectionFollowsTheCameraAxes) {
    struct Case {
        const char* label;
        Vector3 point;
        Vector2 expected;
    };
    const Case cases[] = {
        {"on the axis", {0, 0, 10}, {640, 360}},
        {"right of it", {1, 0, 10}, {676, 360}},
        {"above it: window y grows downwards", {0, 2, 10}, {640, 288}},
        {"nearer moves further out", {1, -1, 2}, {820, 540}},
    };
    for (const Case& c : cases) {
        const WorldCanvasPlacement p = ProjectWorldCanvas(StraightAhead(), kScreen, c.point, 0.01f);
        EXPECT_TRUE(p.visible) << c.label;
        EXPECT_NEAR(p.point.x, c.expected.x, 0.01f) << c.label;
        EXPECT_NEAR(p.point.y, c.expected.y, 0.01f) << c.label;
        EXPECT_NEAR(p.depth, c.point.z, 1e-4f) << c.label;
    }
}

TEST(WorldCanvasProjection, HiddenBehindOrAtTheCamera) {
    for (const Vector3 point : {Vector3{0, 0, -5}, Vector3{3, 1, 0}, Vector3{0, 0, 0.05f}})
        EXPECT_FALSE(ProjectWorldCanvas(StraightAhead(), kScreen, point, 0.01f).visible);
}

TEST(WorldCanvasProjection, ScaleFallsWithDistanceWithinItsLimits) {
    const WorldCanvasScaleLimits wide{0.01f, 100.0f};
    const float near = ProjectWorldCanvas(StraightAhead(), kScreen, {0, 0, 4}, 0.01f, wide).scale;
    const float far = ProjectWorldCanvas(StraightAhead(), kScreen, {0, 0, 8}, 0.01f, wide).scale;
    EXPECT_NEAR(near, 0.9f, 1e-4f);  // 0.01 m * 360 px/m / 4 m
    EXPECT_NEAR(far, near / 2, 1e-4f);

    const WorldCanvasScaleLimits tight{0.5f, 0.8f};
    EXPECT_FLOAT_EQ(ProjectWorldCanvas(StraightAhead(), kScreen, {0, 0, 1}, 0.01f, tight).scale, 0.8f);
    EXPECT_FLOAT_EQ(ProjectWorldCanvas(StraightAhead(), kScreen, {0, 0, 100}, 0.01f, tight).scale, 0.5f);
}

TEST(WorldCanvasProjection, TurnedAndMovedCameraSeesWhatItFaces) {
    // A level camera: above and behind, pitched down 45 degrees; the point it looks at centres
    // and a point to the camera's right lands right of centre.
    CameraPose camera{{0, 10, -10}, Quaternion::Euler(45, 0, 0), 60.0f};
    const WorldCanvasPlacement centre = ProjectWorldCanvas(camera, kScreen, {0, 0, 0}, 0.01f);
    ASSERT_TRUE(centre.visible);
    EXPECT_NEAR(centre.point.x, 640, 0.01f);
    EXPECT_NEAR(centre.point.y, 360, 0.01f);
    EXPECT_NEAR(centre.depth, std::sqrt(200.0f), 1e-3f);
    const Vector3 right = camera.rotation * Vector3::right();
    EXPECT_GT(ProjectWorldCanvas(camera, kScreen, right * 2, 0.01f).point.x, 640);
    // The ground just below the camera is out of its view but still in front of it; a point
    // behind its back is hidden.
    EXPECT_FALSE(ProjectWorldCanvas(camera, kScreen, {0, 10, -20}, 0.01f).visible);
}

}  // namespace
