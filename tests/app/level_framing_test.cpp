/*
 * Checks how a camera pose is adapted to the window's shape. The first test plays each level
 * headless for 90 frames, with ViewAtFrame recording the camera, player and goal on the last one,
 * then projects those points through the matrices for three aspect ratios. The other two give
 * FramePose a fixed pose, where the expected result can be worked out by hand. Points are judged
 * in normalised device coordinates, where the visible volume runs from -1 to 1 on each axis.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/frontend/camera_matrices.hpp"
#include "app/run/exit_status.hpp"
#include "app/run/game_run.hpp"
#include "engine/camera/camera_brain.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "game/guidance/gps.hpp"
#include "game/guidance/gps_destination.hpp"
#include "game/player/player.hpp"
#include "game/support/scratch_data_dir.hpp"

using namespace app::frontend;
using engine::Vector3;

namespace {

// What a window would frame after the level's first second and a half.
struct LevelView {
    engine::CameraPose pose;
    Vector3 player;
    // Empty when the level has no current destination at that moment.
    std::optional<Vector3> goal;
};

// Runs 90 steps of 1/60 s, which is 1.5 s of game time, then ends the run.
class ViewAtFrame : public app::FrameSource {
public:
    std::optional<float> NextFrame() override {
        if (_frames >= kFrames) return std::nullopt;
        return 1.0f / 60;
    }
    // Reads the scene after the last frame's step, from inside the run. Positions and pose are
    // stored as values, since the test looks at them once the run is over.
    void EndFrame() override {
        if (++_frames < kFrames) return;
        engine::Engine& engine = engine::Engine::current();
        LevelView v;
        // With several active cameras that have output, the last one found is kept.
        for (engine::CameraBrain* brain : engine.FindObjectsOfType<engine::CameraBrain>())
            if (brain->isActiveAndEnabled() && brain->hasOutput()) v.pose = brain->outputPose();
        if (Player* player = engine.FindObjectOfType<Player>()) v.player = player->transform().position();
        if (GPS* gps = engine.FindObjectOfType<GPS>(); gps && gps->currentDestination)
            v.goal = gps->currentDestination->transform().position();
        view = v;
    }
    void PrintFigures(const app::RunFigures&) const override {}

    static constexpr int kFrames = 90;
    std::optional<LevelView> view;

private:
    int _frames = 0;
};

// Takes a point of the view volume back to the world; z -1 is the near plane and 1 the far one.
// The division by w undoes the perspective.
Vector3 Unproject(const glm::mat4& inverse, float x, float y, float z) {
    const glm::vec4 p = inverse * glm::vec4(x, y, z, 1);
    return {p.x / p.w, p.y / p.w, p.z / p.w};
}

// Strict on all sides, so a point exactly on the picture's edge counts as outside.
bool OnScreen(const CameraMatrices& m, Vector3 point) {
    const Vector3 ndc = TransformPoint(m.viewProjection, point);
    return ndc.x > -1 && ndc.x < 1 && ndc.y > -1 && ndc.y < 1 && ndc.z > -1 && ndc.z < 1;
}

// Each level's opening view, framed for a desktop window and for a phone both ways: the player
// is in the picture, so is the current goal wherever the desktop window shows it, and the top
// corners look down at the ground (no sky).
TEST(LevelFraming, EveryLevelsOpeningViewShowsThePlayerAndTheGoalWithoutSky) {
    engine::Log::SetConsoleEnabled(false);
    // A run points the content folder elsewhere, so it is kept here and put back after the last
    // level.
    const std::string content = engine::Application::contentDirectory();
    for (int scene = 1; scene <= 5; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        ScratchDataDir data("trowel-framing-");
        app::Options options;
        options.dataDir = data.path.string();
        options.contentDir = TROWEL_SOURCE_CONTENT_DIR;
        options.scene = scene;
        options.seed = 1;
        app::GameRun run(options);
        ViewAtFrame frames;
        ASSERT_EQ(run.Run(frames), app::kExitOk);
        ASSERT_TRUE(frames.view);
        const LevelView& v = *frames.view;
        const float desktop = 1280.0f / 720;
        // Uses the pose as the level gives it, before FramePose, to decide whether the goal is
        // required in the other shapes. A goal out of view here isn't demanded of a phone.
        const bool goalOnDesktop = v.goal && OnScreen(MakeCameraMatrices(v.pose, desktop), *v.goal);
        if (scene == 1) {
            EXPECT_TRUE(goalOnDesktop) << "the tutorial's first goal";
        }
        for (const float aspect : {desktop, 390.0f / 844, 844.0f / 390}) {
            SCOPED_TRACE("aspect " + std::to_string(aspect));
            const CameraMatrices m = MakeCameraMatrices(FramePose(v.pose, aspect), aspect);
            EXPECT_TRUE(OnScreen(m, v.player)) << "the player";
            if (goalOnDesktop) {
                EXPECT_TRUE(OnScreen(m, *v.goal)) << "the goal";
            }
            // Enough of the level's width: 8 m either side of the ground point the view centres on
            // (an upright phone would otherwise see little more than 3 m either side).
            const glm::mat4 inverse = glm::inverse(m.viewProjection);
            const Vector3 centreNear = Unproject(inverse, 0, 0, -1), centreFar = Unproject(inverse, 0, 0, 1);
            const Vector3 ray = centreFar - centreNear;
            // The next line divides by the ray's fall, so a level or rising ray has to stop the
            // test first.
            ASSERT_LT(ray.y, 0) << "the view's centre looks down";
            // Follows the centre ray down to height 0. From a near point at height 10 with a ray
            // falling 50 in all, that is 10 / 50 = 0.2 of the way along.
            const Vector3 ground = centreNear + ray * (centreNear.y / -ray.y);
            // Sideways is the camera's own right axis, so the 8 m run across the picture whichever
            // way the level's camera faces.
            const Vector3 side = (v.pose.rotation * Vector3{1, 0, 0}) * 8.0f;
            EXPECT_TRUE(OnScreen(m, ground + side) && OnScreen(m, ground - side)) << "8 m either side";
            for (const float x : {-1.0f, 1.0f}) {
                const Vector3 nearPoint = Unproject(inverse, x, 1, -1),
                              farPoint = Unproject(inverse, x, 1, 1);
                // If the far point is lower than the near one, the ray through that corner is
                // heading for the ground.
                EXPECT_LT(farPoint.y, nearPoint.y) << "the top corner at x " << x << " looks up";
            }
        }
    }
    engine::Application::SetContentDirectory(content);
    engine::Log::SetConsoleEnabled(true);
}

TEST(LevelFraming, TheAuthoredWindowAndWiderOnesKeepThePose) {
    // The camera sits 11 up and 8 back, looking straight at the origin. The position and field of
    // view are compared exactly because they must come through untouched.
    const engine::CameraPose pose{{0, 11, -8}, engine::Quaternion::LookRotation(Vector3{0, -11, 8}), 60};
    for (const float aspect : {16.0f / 9, 2.4f, 844.0f / 390}) {
        const engine::CameraPose framed = FramePose(pose, aspect);
        EXPECT_EQ(framed.position, pose.position);
        EXPECT_EQ(framed.fieldOfView, pose.fieldOfView);
    }
}

// Upright, the camera keeps its point on the ground, looks down more steeply from farther, wider.
TEST(LevelFraming, AnUprightWindowStepsBackAboutTheSameGroundPoint) {
    const engine::CameraPose pose{{0, 11, -8}, engine::Quaternion::LookRotation(Vector3{0, -11, 8}), 60};
    const engine::CameraPose framed = FramePose(pose, 390.0f / 844);
    const Vector3 forward = framed.rotation * Vector3{0, 0, 1};
    // Height over the downward part of the view direction is the distance to the ground along that
    // direction, so focus is where the view meets height 0.
    const float along = framed.position.y / -forward.y;
    const Vector3 focus = framed.position + forward * along;
    EXPECT_NEAR(focus.x, 0, 1e-3f);
    EXPECT_NEAR(focus.y, 0, 1e-3f);
    EXPECT_NEAR(focus.z, 0, 1e-3f);
    // The first distance is the root of 11² + 8², about 13.6. The pull-back for this window is
    // about 1.96, so the camera ends near 26.7 from the same point.
    EXPECT_NEAR(along, (pose.position - Vector3{}).magnitude() * PullBackFor(390.0f / 844), 1e-2f);
    EXPECT_GT(-forward.y, 11 / (pose.position - Vector3{}).magnitude());  // steeper
    EXPECT_GT(framed.fieldOfView, pose.fieldOfView);
    EXPECT_NEAR(PullBackFor(390.0f / 844), std::sqrt(16.0f / 9 / (390.0f / 844)), 1e-5f);
    // The square root alone would give about 2.98 here, so this case reaches the cap.
    EXPECT_FLOAT_EQ(PullBackFor(0.2f), kMaxPullBack);
    EXPECT_FLOAT_EQ(PullBackFor(16.0f / 9), 1.0f);
    // A camera looking at the horizon only widens its view.
    const engine::CameraPose level{{0, 2, 0}, engine::Quaternion::identity(), 60};
    // A level view never meets the ground, so there is no point to step back from and the position
    // must stay.
    const engine::CameraPose widened = FramePose(level, 390.0f / 844);
    EXPECT_EQ(widened.position, level.position);
    EXPECT_GT(widened.fieldOfView, 60.0f);
}

}  // namespace
