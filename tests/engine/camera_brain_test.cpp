/*
 * Drives a CameraBrain inside a real Engine: cameras get a priority or a state, frames are
 * stepped, and the live camera and resulting view are read back. Choosing and blending happen
 * during engine.Step, so the tests step after a change before they look at the brain. The fixture
 * provides the engine, one brain on its own object, and helpers that make cameras and let time
 * pass. Frames last 0.25 s against a blend of 2 s, so the expected weights are exact binary
 * fractions.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/camera_brain.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

using namespace engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct BrainTest : ::testing::Test {
    // Members initialise in declaration order, so the engine has to stay above the brain: the
    // brain's object is created while the engine already exists.
    Engine engine;
    CameraBrain& brain = GameObject::Create("Main Camera").AddComponent<CameraBrain>();

    // Cameras become active in the order of these calls, and that order decides ties between equal
    // priorities. The returned reference dies with the camera's object.
    VirtualCamera& MakeCamera(const std::string& name, int priority, Vector3 position) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(position);
        auto& camera = go.AddComponent<VirtualCamera>();
        camera.SetPriority(priority);
        return camera;
    }

    // Steps whole frames of 0.25 s (exact in binary) for `seconds`.
    void Run(float seconds) {
        // The small slack stops a rounding error from adding a frame: Run(0.75f) steps at t = 0,
        // 0.25 and 0.5, three frames. A length that is no multiple of 0.25 is rounded up to the
        // next whole frame.
        for (float t = 0; t < seconds - 1e-6f; t += 0.25f) engine.Step(0.25f);
    }
};

TEST_F(BrainTest, HighestPriorityAmongEnabledCamerasOnActiveObjectsIsLive) {
    VirtualCamera& player = MakeCamera("Player Camera", 10, {0, 5, -5});
    VirtualCamera& rest = MakeCamera("Rest", 9, {1, 1, 1});
    VirtualCamera& disabled = MakeCamera("Disabled", 20, {2, 2, 2});
    VirtualCamera& hidden = MakeCamera("Hidden", 30, {3, 3, 3});
    // Both cameras outrank Player's 10, so either would win if its filter failed. One is ruled out
    // by its own enabled flag, the other by its inactive object while the component stays enabled.
    disabled.SetEnabled(false);
    hidden.gameObject().SetActive(false);
    engine.Step(0.25f);
    EXPECT_EQ(brain.activeCamera(), &player);
    // The first live camera cuts in: nothing to blend from.
    EXPECT_FALSE(brain.isBlending());
    ExpectNear(brain.outputPose().position, {0, 5, -5});
    ExpectNear(brain.transform().position(), {0, 5, -5});

    player.SetPriority(9);  // ties with Rest, which was enabled later
    engine.Step(0.25f);
    EXPECT_EQ(brain.activeCamera(), &rest);
}

// Replays two overlapping shots: dig goes up at 0 s, museum at 1 s, dig comes down at 3 s and
// museum at 4 s. While both stand at 11 the later raise wins, and lowering dig must not disturb
// museum.
TEST_F(BrainTest, AmongEqualPrioritiesTheMostRecentlyRaisedWins) {
    VirtualCamera& player = MakeCamera("Player Camera", 10, {});
    VirtualCamera& dig = MakeCamera("DigTutorialCam", 9, {});
    VirtualCamera& museum = MakeCamera("MuseumCam", 9, {});
    engine.Step(0.25f);
    EXPECT_EQ(brain.activeCamera(), &player);

    // Two overlapping 3 s shots, the second started 1 s after the first.
    dig.SetPriority(11);
    engine.Step(0.25f);
    EXPECT_EQ(brain.activeCamera(), &dig);
    Run(0.75f);
    museum.SetPriority(11);
    engine.Step(0.25f);
    EXPECT_EQ(brain.activeCamera(), &museum);
    Run(1.75f);
    dig.SetPriority(9);  // the first shot ends and lowers only its own camera
    engine.Step(0.25f);
    EXPECT_EQ(brain.activeCamera(), &museum);
    Run(0.75f);
    museum.SetPriority(9);
    engine.Step(0.25f);
    EXPECT_EQ(brain.activeCamera(), &player);
}

// Both cameras stand at 10 and B wins as the later one. Writing 10 over 10 must leave that order
// alone, or code that sets a priority repeatedly would keep stealing the view.
TEST_F(BrainTest, SettingTheSamePriorityAgainIsNotARaise) {
    VirtualCamera& a = MakeCamera("A", 10, {});
    VirtualCamera& b = MakeCamera("B", 10, {});
    engine.Step(0.25f);
    EXPECT_EQ(brain.activeCamera(), &b);
    a.SetPriority(10);
    engine.Step(0.25f);
    EXPECT_EQ(brain.activeCamera(), &b);
    // Enabling again counts as the most recent activation.
    a.SetEnabled(false);
    // No frame runs while A is off, so the brain cannot notice a gap by comparing frames; the
    // enabling itself has to renew A's place in the order.
    a.SetEnabled(true);
    engine.Step(0.25f);
    EXPECT_EQ(brain.activeCamera(), &a);
}

TEST_F(BrainTest, WritingThePriorityFieldDirectlyStillCountsAsARaise) {
    VirtualCamera& a = MakeCamera("A", 10, {});
    VirtualCamera& b = MakeCamera("B", 11, {});
    engine.Step(0.25f);
    EXPECT_EQ(brain.activeCamera(), &b);
    // Bypasses SetPriority. At 11 A merely ties with B, which was enabled later, so A can win only
    // if the change of the field is noticed and counted as a raise.
    a.priority = 11;
    engine.Step(0.25f);
    EXPECT_EQ(brain.activeCamera(), &a);
}

TEST_F(BrainTest, SwitchBlendsWithEaseInOutOverTheDefaultBlend) {
    MakeCamera("Player Camera", 10, {0, 0, 0});
    VirtualCamera& shot = MakeCamera("Shot", 9, {8, 0, 0});
    shot.fieldOfView = 40.0f;
    engine.Step(0.25f);
    ASSERT_FALSE(brain.isBlending());

    shot.SetPriority(11);
    // Smoothstep is t * t * (3 - 2 * t). The first sample has t = 0.25 / 2 = 0.125, so the weight
    // is 0.015625 * 2.75 = 0.04296875. The frame that switches cameras already counts its 0.25 s.
    struct Sample {
        float elapsed;  // blend time after the frame
        float x;        // 8 * smoothstep(elapsed / 2)
    } samples[] = {{0.25f, 8 * 0.04296875f}, {0.5f, 8 * 0.15625f}, {1.0f, 4.0f}, {1.5f, 8 * 0.84375f}};
    float elapsed = 0.0f;
    for (const Sample& s : samples) {
        // The elapsed time carries over from one sample to the next, so the samples must be listed
        // in ascending order.
        while (elapsed < s.elapsed) {
            engine.Step(0.25f);
            elapsed += 0.25f;
        }
        SCOPED_TRACE(s.elapsed);
        EXPECT_EQ(brain.activeCamera(), &shot);
        EXPECT_TRUE(brain.isBlending());
        EXPECT_NEAR(brain.outputPose().position.x, s.x, 1e-4f);
        EXPECT_NEAR(brain.transform().position().x, s.x, 1e-4f);
    }
    // The field of view shares the position's weight: at 1.5 s it is 60 - 20 * 0.84375 = 43.125.
    EXPECT_NEAR(brain.outputPose().fieldOfView, 60.0f + (40.0f - 60.0f) * 0.84375f, 1e-3f);
    Run(0.5f);  // 2 s in
    EXPECT_FALSE(brain.isBlending());
    ExpectNear(brain.outputPose().position, {8, 0, 0});
    EXPECT_FLOAT_EQ(brain.outputPose().fieldOfView, 40.0f);
}

TEST_F(BrainTest, BlendFollowsTheOutgoingCameraWhileItMoves) {
    VirtualCamera& player = MakeCamera("Player Camera", 10, {0, 0, 0});
    VirtualCamera& shot = MakeCamera("Shot", 9, {8, 0, 0});
    engine.Step(0.25f);
    shot.SetPriority(11);
    engine.Step(0.25f);
    // Moves the outgoing camera after the blend has begun. At weight 0.5 the view lies midway
    // between {0, 4, 0} and {8, 0, 0}; a start frozen at the switch would leave y at 0.
    player.transform().SetPosition({0, 4, 0});
    Run(0.75f);  // 1 s into the blend: half way
    ExpectNear(brain.outputPose().position, {4, 2, 0});
}

TEST_F(BrainTest, ASwitchMidBlendStartsFromTheViewShownWithoutAJump) {
    VirtualCamera& player = MakeCamera("Player Camera", 10, {0, 0, 0});
    VirtualCamera& a = MakeCamera("A", 9, {8, 0, 0});
    VirtualCamera& b = MakeCamera("B", 9, {0, 0, 8});
    engine.Step(0.25f);
    a.SetPriority(11);
    Run(1.0f);  // half way to A
    // Copied by value, because the next step changes the output pose and this view is the start of
    // the second blend.
    const Vector3 shown = brain.outputPose().position;
    ExpectNear(shown, {4, 0, 0});
    b.SetPriority(12);
    engine.Step(0.25f);
    EXPECT_EQ(brain.activeCamera(), &b);
    EXPECT_TRUE(brain.isBlending());
    // One short step from the frozen view towards B, far from A and from B.
    const float w = 0.04296875f;
    // With w for 0.25 s of 2 s, the view goes from {4, 0, 0} to {3.828125, 0, 0.34375}.
    ExpectNear(brain.outputPose().position, shown + (Vector3{0, 0, 8} - shown) * w);
    // Completes 2 s since the second switch: the new blend runs its full length, whatever was left
    // of the first.
    Run(1.75f);
    ExpectNear(brain.outputPose().position, {0, 0, 8});
    EXPECT_FALSE(brain.isBlending());
    (void)player;
}

TEST_F(BrainTest, DestroyedCamerasDropOutAndABlendSurvivesItsSource) {
    VirtualCamera& player = MakeCamera("Player Camera", 10, {0, 0, 0});
    VirtualCamera& shot = MakeCamera("Shot", 11, {8, 0, 0});
    engine.Step(0.25f);
    EXPECT_EQ(brain.activeCamera(), &shot);
    Destroy(shot.gameObject());
    engine.Step(0.25f);  // destruction happens at the end of this frame
    engine.Step(0.25f);
    EXPECT_EQ(brain.activeCamera(), &player);
    EXPECT_TRUE(brain.isBlending());
    VirtualCamera& next = MakeCamera("Next", 12, {0, 8, 0});
    engine.Step(0.25f);
    // The outgoing camera goes 0.25 s after the switch to Next, so the rest of the blend has to
    // finish without it. The 3 s that follow outlast the 2 s blend.
    Destroy(player.gameObject());
    Run(3.0f);
    EXPECT_EQ(brain.activeCamera(), &next);
    ExpectNear(brain.outputPose().position, {0, 8, 0});

    Destroy(next.gameObject());
    engine.Step(0.25f);
    engine.Step(0.25f);
    // No camera left: the last view stays.
    EXPECT_EQ(brain.activeCamera(), nullptr);
    EXPECT_FALSE(brain.isBlending());
    ExpectNear(brain.outputPose().position, {0, 8, 0});
}

TEST_F(BrainTest, CutBlendSwitchesAtOnce) {
    brain.defaultBlend.style = CameraBlendStyle::Cut;
    MakeCamera("Player Camera", 10, {0, 0, 0});
    VirtualCamera& shot = MakeCamera("Shot", 9, {8, 0, 0});
    engine.Step(0.25f);
    shot.SetPriority(11);
    engine.Step(0.25f);
    EXPECT_FALSE(brain.isBlending());
    ExpectNear(brain.outputPose().position, {8, 0, 0});
}

TEST_F(BrainTest, BlendsRunOnGameTimeUnlessTimeScaleIsIgnored) {
    MakeCamera("Player Camera", 10, {0, 0, 0});
    VirtualCamera& shot = MakeCamera("Shot", 9, {8, 0, 0});
    engine.Step(0.25f);
    shot.SetPriority(11);
    Time::setTimeScale(0.0f);
    // Longer than the whole blend, so still blending afterwards shows that no progress was made at
    // time scale 0.
    Run(3.0f);
    EXPECT_TRUE(brain.isBlending());
    brain.ignoreTimeScale = true;
    Run(2.0f);
    // The scale is set through a static call rather than on this fixture's engine, so it is put
    // back before the test ends.
    Time::setTimeScale(1.0f);
    EXPECT_FALSE(brain.isBlending());
}

TEST_F(BrainTest, VirtualCameraPoseFollowsAndLooksAtItsTargets) {
    // The camera's own position is far from anything the follow target could give, so the two
    // sources of the pose cannot be confused.
    VirtualCamera& camera = MakeCamera("Player Camera", 10, {100, 100, 100});
    GameObject& player = GameObject::Create("player");
    player.transform().SetPosition({2, 0, 3});
    camera.follow = &player.transform();
    camera.lookAt = &player.transform();
    camera.followOffset = {0, 10, -10};
    // No frame has run: the pose is worked out on request. The position is {2, 0, 3} + {0, 10,
    // -10} = {2, 10, -7}, and from there the target lies along {0, -10, 10}.
    const CameraPose pose = camera.pose();
    ExpectNear(pose.position, {2, 10, -7});
    ExpectNear(pose.rotation * Vector3::forward(), Vector3{0, -10, 10}.normalized());

    Destroy(player);
    engine.Step(0.25f);
    // A destroyed target reads as unset: the camera falls back to its own transform.
    ExpectNear(camera.pose().position, {100, 100, 100});
}

}  // namespace
