/*
 * Checks how the player is guided: by timed camera shots that take over the view, and by a compass
 * that points at the current destination. A shot raises its camera's priority above the player's
 * and freezes the controls, and its end undoes both, so those tests step game time and sample
 * around each change. Navigation works through notifications: the GPS tells its listeners of a new
 * or cleared destination, and the compass answers within the same call, so those tests step no
 * frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/camera_brain.hpp"
#include "engine/camera/look_at_constraint.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "game/guidance/camera_manager.hpp"
#include "game/guidance/compass.hpp"
#include "game/guidance/gps.hpp"
#include "game/guidance/gps_destination.hpp"
#include "game/progression/game_manager.hpp"
#include "game/register_game_types.hpp"
#include "game/support/memory_save_system.hpp"

using engine::GameObject;
using engine::VirtualCamera;

namespace {

constexpr float kDt = 0.125f;  // exact in binary, so frame times add up exactly

class Guidance : public ::testing::Test {
protected:
    Guidance() {
        game::RegisterGameTypes();
        game = &GameObject::Create("Services").AddComponent<GameManager>();
        game->Construct(&save, nullptr);
    }

    // Steps whole frames until `seconds` of game time have passed since the test began.
    void RunUntil(float seconds) {
        // The argument is a point on the test's own clock, not a duration: RunUntil(0.375f)
        // followed by RunUntil(0.625f) steps three frames and then two. A time already reached
        // steps nothing.
        while (elapsed < seconds) {
            engine.Step(kDt);
            elapsed += kDt;
        }
    }

    engine::Engine engine;
    MemorySaveSystem save;
    GameManager* game = nullptr;
    float elapsed = 0;
};

// ---- Camera shots ----

class CameraShots : public Guidance {
protected:
    // The manager is created but not constructed here, because its Construct looks at the cameras
    // present at that moment and some tests add or remove one first.
    CameraShots() {
        brain = &GameObject::Create("Main Camera").AddComponent<engine::CameraBrain>();
        player = &AddCamera("Player Camera");
        dig = &AddCamera("DigTutorialCam");
        clean = &AddCamera("CleanTutorialCam1");
        manager = &GameObject::Create("CameraManager").AddComponent<CameraManager>();
    }

    VirtualCamera& AddCamera(const std::string& name) {
        return GameObject::Create(name).AddComponent<VirtualCamera>();
    }

    engine::CameraBrain* brain = nullptr;
    VirtualCamera* player = nullptr;
    VirtualCamera* dig = nullptr;
    VirtualCamera* clean = nullptr;
    CameraManager* manager = nullptr;
};

// Three priorities decide the view: 9 for a resting camera, 10 for the player's, 11 for one in a
// shot. The controls start frozen so that Construct has something to release, and the inactive
// camera keeps the 10 it was created with.
TEST_F(CameraShots, ConstructionRestsEveryCameraButThePlayersAndSkipsInactiveOnes) {
    VirtualCamera& hidden = AddCamera("HiddenCam");
    hidden.gameObject().SetActive(false);
    game->freezeControls = true;
    manager->Construct(game);
    EXPECT_FALSE(game->freezeControls);
    EXPECT_EQ(player->priority, 10);
    EXPECT_EQ(dig->priority, 9);
    EXPECT_EQ(clean->priority, 9);
    EXPECT_EQ(hidden.priority, 10);  // not managed
    EXPECT_EQ(manager->GetCamera("HiddenCam"), nullptr);
    EXPECT_EQ(manager->GetCamera("DigTutorialCam"), dig);
    EXPECT_EQ(manager->GetCamera("digtutorialcam"), nullptr);
}

// With a 0.5 s delay and a 3 s hold the camera rises at 0.5 and drops at 3.5. The samples sit one
// frame either side, at 0.375, 0.625, 3.375 and 3.625, so no check depends on which step hits the
// exact moment.
TEST_F(CameraShots, AShotWaitsForItsDelayHoldsThenHandsTheViewBack) {
    manager->Construct(game);
    manager->SetActiveCamera("DigTutorialCam", 3, 0.5f);
    RunUntil(0.375f);
    EXPECT_EQ(dig->priority, 9);
    EXPECT_FALSE(game->freezeControls);
    EXPECT_EQ(brain->activeCamera(), player);

    RunUntil(0.625f);
    EXPECT_EQ(dig->priority, 11);
    EXPECT_TRUE(game->freezeControls);
    EXPECT_EQ(brain->activeCamera(), dig);

    RunUntil(3.375f);
    EXPECT_EQ(dig->priority, 11);
    EXPECT_TRUE(game->freezeControls);

    RunUntil(3.625f);
    EXPECT_EQ(dig->priority, 9);
    EXPECT_EQ(player->priority, 10);
    EXPECT_FALSE(game->freezeControls);
    EXPECT_EQ(brain->activeCamera(), player);
}

// Two 3 s shots, the second started 1 s after the first: the controls stay frozen until the
// last one ends, and a camera shared by both stays up until then too.
TEST_F(CameraShots, TheFirstOverlappingShotToEndLowersItsCameraAndFreesThePlayer) {
    struct Case {
        const char* first;
        const char* second;
    };
    for (const Case c :
         {Case{"DigTutorialCam", "CleanTutorialCam1"}, Case{"DigTutorialCam", "DigTutorialCam"}}) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        manager->Construct(game);
        // The test clock keeps running between the cases, so each one measures from its own start.
        const float start = elapsed;
        VirtualCamera* first = manager->GetCamera(c.first);
        VirtualCamera* second = manager->GetCamera(c.second);
        const bool shared = first == second;

        manager->SetActiveCamera(c.first, 3, 0);
        RunUntil(start + 1);
        manager->SetActiveCamera(c.second, 3, 0);
        RunUntil(start + 1.125f);
        EXPECT_EQ(first->priority, 11);
        EXPECT_EQ(second->priority, 11);
        // Counts shots, not cameras: it is 2 even when both shots use the same camera.
        EXPECT_EQ(manager->holdingShots(), 2);

        // The first shot ended at 3 s and the second lasts until 4 s. Between them the controls
        // are already free, and a shared camera is already back at 9 although one shot still
        // counts as holding. With separate cameras the second one keeps the view.
        RunUntil(start + 3.25f);
        EXPECT_EQ(first->priority, 9);
        EXPECT_EQ(second->priority, shared ? 9 : 11);
        EXPECT_FALSE(game->freezeControls);
        if (!shared) {
            EXPECT_EQ(brain->activeCamera(), second);
        }

        RunUntil(start + 4.25f);
        EXPECT_EQ(first->priority, 9);
        EXPECT_EQ(second->priority, 9);
        EXPECT_FALSE(game->freezeControls);
        EXPECT_EQ(manager->holdingShots(), 0);
        EXPECT_EQ(brain->activeCamera(), player);
    }
}

TEST_F(CameraShots, UnknownCameraIdsAndCamerasGoneBeforeTheirShotChangeNothing) {
    manager->Construct(game);
    manager->SetActiveCamera("NoSuchCam", 3, 0);
    manager->SetActiveCamera("CleanTutorialCam1", 3, 0.5f);
    // The camera goes while its shot is still waiting out the 0.5 s delay. Had the shot begun
    // anyway, it would hold until 3.5 s, so the checks at 1 s would find it.
    engine::Destroy(clean->gameObject());
    RunUntil(1);
    EXPECT_FALSE(game->freezeControls);
    EXPECT_EQ(manager->holdingShots(), 0);
    EXPECT_EQ(player->priority, 10);
    EXPECT_EQ(dig->priority, 9);
}

TEST_F(CameraShots, ACameraDestroyedDuringItsShotStillReleasesTheControls) {
    manager->Construct(game);
    manager->SetActiveCamera("CleanTutorialCam1", 1, 0);
    RunUntil(0.5f);
    ASSERT_TRUE(game->freezeControls);
    engine::Destroy(clean->gameObject());
    RunUntil(1.5f);
    EXPECT_FALSE(game->freezeControls);
    EXPECT_EQ(manager->holdingShots(), 0);
}

TEST_F(CameraShots, ASceneWithoutAPlayerCameraWarnsOnceAndRestsTheOthers) {
    // Removed at once, because no frame runs before Construct searches the scene for its cameras.
    engine::DestroyImmediate(player->gameObject());
    game->freezeControls = true;
    engine::LogCapture log;
    EXPECT_NO_THROW(manager->Construct(game));
    int warnings = 0;
    for (const auto& line : log.lines()) warnings += line.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.Contains("No virtual camera named Player Camera"));
    EXPECT_FALSE(game->freezeControls);
    EXPECT_EQ(dig->priority, 9);
    EXPECT_EQ(clean->priority, 9);
}

// ---- Destinations and compass ----

class Navigation : public Guidance {
protected:
    Navigation() {
        gps = &GameObject::Create("GPS").AddComponent<GPS>();
        gps->OnGPSDestinationChanged.Add([this](GPSDestination* d) { notified.push_back(d); });
        museum = &AddDestination("museum", {10, 0, 0});
        exit = &AddDestination("exit", {0, 0, 10});
        GameObject& compassObject = GameObject::Create("Compass");
        GameObject& arrow = GameObject::Create("Arrow");
        arrow.transform().SetParent(&compassObject.transform(), false);
        constraint = &arrow.AddComponent<engine::LookAtConstraint>();
        compass = &compassObject.AddComponent<Compass>();
        // Only the arrow is shown and hidden. The Compass component sits on the parent object,
        // which stays active while the arrow is off.
        compass->compassGraphics = arrow;
        compass->lookAtConstraint = *constraint;
        compass->Construct(gps);
    }

    GPSDestination& AddDestination(const std::string& id, engine::Vector3 position) {
        GameObject& marker = GameObject::Create(id + "Marker");
        marker.transform().SetPosition(position);
        auto& destination = marker.AddComponent<GPSDestination>();
        destination.id = id;
        // Construct registers the marker with the GPS, so no separate AddDestination call is
        // needed.
        destination.Construct(gps);
        return destination;
    }

    bool compassShown() const { return compass->compassGraphics->activeSelf(); }
    // Reads the first source, so call it only while a destination is set; clearing leaves the
    // constraint with none.
    engine::Transform* pointedAt() const { return constraint->GetSource(0).sourceTransform.get(); }

    GPS* gps = nullptr;
    GPSDestination* museum = nullptr;
    GPSDestination* exit = nullptr;
    engine::LookAtConstraint* constraint = nullptr;
    Compass* compass = nullptr;
    std::vector<GPSDestination*> notified;
};

TEST_F(Navigation, CompassIsHiddenUntilADestinationIsSetAndPointsAtIt) {
    EXPECT_FALSE(compassShown());
    gps->SetDestination("museum");
    EXPECT_TRUE(compassShown());
    EXPECT_EQ(gps->currentDestination, museum);
    ASSERT_EQ(constraint->sourceCount(), 1);
    EXPECT_EQ(pointedAt(), &museum->transform());
    EXPECT_FLOAT_EQ(constraint->GetSource(0).weight, 1.0f);

    gps->SetDestination("exit");
    ASSERT_EQ(constraint->sourceCount(), 1);
    EXPECT_EQ(pointedAt(), &exit->transform());

    gps->ClearDestination();
    EXPECT_FALSE(compassShown());
    EXPECT_EQ(constraint->sourceCount(), 0);
    EXPECT_EQ(gps->currentDestination, nullptr);
    EXPECT_EQ(notified, (std::vector<GPSDestination*>{museum, exit, nullptr}));
}

TEST_F(Navigation, SettingTheSameDestinationTwiceNotifiesTwiceAndKeepsOneSource) {
    gps->SetDestination("exit");
    gps->SetDestination("exit");
    EXPECT_EQ(notified, (std::vector<GPSDestination*>{exit, exit}));
    EXPECT_EQ(constraint->sourceCount(), 1);
    EXPECT_TRUE(compassShown());
}

TEST_F(Navigation, AnUnknownIdKeepsThePreviousDestinationWithoutNotifying) {
    gps->SetDestination("museum");
    // Ids are matched by exact case, so this one is as unknown as the unregistered id that
    // follows.
    gps->SetDestination("Museum");
    gps->SetDestination("shop");
    EXPECT_EQ(gps->currentDestination, museum);
    EXPECT_EQ(notified, (std::vector<GPSDestination*>{museum}));
    EXPECT_TRUE(compassShown());
    EXPECT_EQ(pointedAt(), &museum->transform());
}

TEST_F(Navigation, ClearingWithNothingCurrentStillNotifiesAndTheCompassStaysHidden) {
    gps->ClearDestination();
    EXPECT_EQ(notified, (std::vector<GPSDestination*>{nullptr}));
    EXPECT_FALSE(compassShown());
    EXPECT_EQ(constraint->sourceCount(), 0);
}

TEST_F(Navigation, LookupsTakeTheFirstLiveRegistration) {
    GPSDestination& second = AddDestination("museum", {-10, 0, 0});
    gps->AddDestination(museum);  // registered twice
    // Two markers from the fixture, the second museum, and the first museum again: the list keeps
    // duplicates.
    EXPECT_EQ(gps->destinations.size(), 4u);
    EXPECT_EQ(gps->GetDestination("museum"), museum);

    engine::DestroyImmediate(museum->gameObject());
    // The destroyed marker was listed both first and last. Lookup has to pass over its dead
    // entries and settle on the live one between them.
    EXPECT_EQ(gps->GetDestination("museum"), &second);
    gps->SetDestination("museum");
    EXPECT_EQ(pointedAt(), &second.transform());
}

}  // namespace
