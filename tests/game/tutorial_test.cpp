/*
 * Plays the tutorial through the level's services and checks the guidance that results: prompt,
 * destination, compass, camera shots and saved progress. OpenTutorial builds the scene; a test
 * then changes the backpack, the exhibit, the money or a key, runs fixed frames and reads the
 * components and the save store. Values stored before OpenTutorial decide where a phase starts,
 * and calling it again on the same store plays a restart. Shots are timed from the call that
 * checks them, so that check must come before other frames are run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/camera/look_at_constraint.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/core/input.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/guidance/camera_manager.hpp"
#include "game/guidance/compass.hpp"
#include "game/guidance/gps.hpp"
#include "game/guidance/gps_destination.hpp"
#include "game/guidance/tutorial_activator.hpp"
#include "game/guidance/tutorial_controller.hpp"
#include "game/support/level_fixture.hpp"

using DataObjects::TutorialPhase;
using engine::GameObject;

namespace {

constexpr float kDt = 0.125f;  // exact in binary, so frame times add up exactly

// A level scene with the tutorial's destinations, cameras, compass and panel, built in the
// injection order: services first, then the components that receive them; as the scene loader
// does, the objects wake once all are injected.
class Tutorial : public LevelFixture {
protected:
    // Can be called repeatedly in one test: it opens a new scene and refills the pointers and
    // maps, while save keeps its contents unless the test clears it.
    void OpenTutorial(TutorialPhase phase, int buildIndex = 1, bool panelActive = true) {
        Open(buildIndex);
        // Holds waking back until EndWakeBatch. Otherwise a component could wake as it is added,
        // before its fields and services are set.
        engine.BeginWakeBatch();
        gps = &GameObject::Create("GPS").AddComponent<GPS>();
        // The old pointers belong to the scene that Open has just replaced.
        destinations.clear();
        for (const char* id : {"dig", "cleaning", "cleaning2", "museum", "exit", "money"}) {
            auto& d = GameObject::Create(std::string(id) + "Marker").AddComponent<GPSDestination>();
            d.id = id;
            destinations[id] = &d;
        }
        cameras.clear();
        for (const char* name : {"Player Camera", "DigTutorialCam", "CleanTutorialCam1", "CleanTutorialCam2",
                                 "MuseumTutorialCam", "ExitTutorialCam", "MoneyTutorialCam"})
            cameras[name] = &GameObject::Create(name).AddComponent<engine::VirtualCamera>();
        cameraManager = &GameObject::Create("CameraManager").AddComponent<CameraManager>();
        GameObject& arrow = GameObject::Create("CompassArrow");
        constraint = &arrow.AddComponent<engine::LookAtConstraint>();
        compass = &GameObject::Create("Compass").AddComponent<Compass>();
        compass->compassGraphics = arrow;
        compass->lookAtConstraint = *constraint;
        canvas = &GameObject::Create("TutorialCanvas");
        canvas->SetActive(panelActive);
        GameObject& textObject = GameObject::Create("TutorialText");
        textObject.transform().SetParent(&canvas->transform(), false);
        label = &textObject.AddComponent<engine::RichTextLabel>();
        // Differs from the prompts the tests expect, so a label that still reads this shows that
        // no prompt was set or cleared.
        label->text = "Welcome";
        controller = &GameObject::Create("Tutorial").AddComponent<TutorialController>();
        controller->tutorialCanvas = *canvas;
        controller->tutorialText = *label;
        auto& activator = GameObject::Create("TutorialActivator").AddComponent<TutorialActivator>();
        activator.tutorialPhase = phase;

        for (auto& [id, d] : destinations) d->Construct(gps);
        compass->Construct(gps);
        cameraManager->Construct(game);
        // The same store that Open binds by default, so the tutorial and the other services share
        // one log of writes.
        controller->Construct(gps, &save, game, level, cameraManager);
        // Comes last because it hands over the controller, which has its own services by now.
        activator.Construct(controller);
        engine.EndWakeBatch();
    }

    // Runs whole frames until the time is covered: 0.5 s takes 4 frames, and 0.3 s takes 3, which
    // is 0.375 s. The small slack keeps a rounding error in the requested time from costing an
    // extra frame.
    void RunFor(float seconds) {
        for (float t = 0; t < seconds - 1e-6f; t += kDt) engine.Step(kDt);
    }

    // at() throws on an unknown name, where operator[] would add a null camera and then read
    // through it.
    int Priority(const std::string& camera) { return cameras.at(camera)->priority; }
    bool PanelShown() const { return canvas->activeSelf(); }
    std::string Destination() const { return gps->currentDestination ? gps->currentDestination->id : ""; }
    // Null unless there is exactly one source, so a compass that kept an old target beside the new
    // one fails the comparison in ExpectGuidance.
    engine::Transform* CompassTarget() const {
        if (constraint->sourceCount() != 1) return nullptr;
        return constraint->GetSource(0).sourceTransform.get();
    }

    // Checks, from now, that `camera` rests for `delay` seconds and then holds the view,
    // with the controls frozen, for `duration` seconds.
    void ExpectShot(const std::string& camera, float delay, float duration) {
        SCOPED_TRACE("shot " + camera);
        // Looks one frame to either side of both edges. With a delay of 0.5 and a duration of 3 it
        // checks at 0.375 s (rest), 0.625 s (shot), 3.375 s (shot) and 3.625 s (rest). Priority 11
        // beats the player camera's 10, and 9 yields to it. The call uses up delay + duration +
        // one frame, which counts towards any other timer the test is following.
        RunFor(delay - kDt);
        EXPECT_EQ(Priority(camera), 9);
        RunFor(2 * kDt);
        EXPECT_EQ(Priority(camera), 11);
        EXPECT_TRUE(game->freezeControls);
        RunFor(duration - 2 * kDt);
        EXPECT_EQ(Priority(camera), 11);
        RunFor(2 * kDt);
        EXPECT_EQ(Priority(camera), 9);
        EXPECT_FALSE(game->freezeControls);
    }

    // With no shot running the player camera has the highest priority, 10 against 9 for the
    // others.
    void ExpectNoShot(float seconds) {
        RunFor(seconds);
        for (const auto& [name, camera] : cameras)
            EXPECT_EQ(camera->priority, name == "Player Camera" ? 10 : 9);
        EXPECT_FALSE(game->freezeControls);
    }

    // Requires a visible panel, so it does not fit a state where the prompt has been cleared. An
    // empty destination stands for no target at all: the arrow must be hidden and the constraint
    // left without a source.
    void ExpectGuidance(const std::string& prompt, const std::string& destination) {
        EXPECT_TRUE(PanelShown());
        EXPECT_EQ(label->text, prompt);
        EXPECT_EQ(Destination(), destination);
        if (destination.empty()) {
            EXPECT_FALSE(compass->compassGraphics->activeSelf());
            EXPECT_EQ(constraint->sourceCount(), 0);
        } else {
            EXPECT_TRUE(compass->compassGraphics->activeSelf());
            EXPECT_EQ(CompassTarget(), &destinations.at(destination)->transform());
        }
    }

    // Adds the items one by one, so the tutorial sees a change for each and a test can stop just
    // short of a limit. A failed ASSERT leaves this helper but not the test that called it.
    void Carry(const std::string& item, int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(level->AddItemToInventory(item, 1, 0));
    }
    void Drop(const std::string& item, int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(level->RemoveItemFromInventory(item, 1));
    }

    // Finds both kinds of key, such as Phase1_tutorialStep and tutorial_Phase1_completed, in the
    // order written. Leaving out the first letter makes the case of the "t" irrelevant. Values a
    // test stores itself during setup are included, and the expected counts allow for them.
    std::vector<std::string> TutorialWrites() const {
        std::vector<std::string> found;
        for (const auto& w : save.writes)
            if (w.find("utorial") != std::string::npos) found.push_back(w);
        return found;
    }

    // Owned by the engine and null until OpenTutorial; each call points them at the new scene.
    GPS* gps = nullptr;
    std::map<std::string, GPSDestination*> destinations;
    std::map<std::string, engine::VirtualCamera*> cameras;
    CameraManager* cameraManager = nullptr;
    engine::LookAtConstraint* constraint = nullptr;
    Compass* compass = nullptr;
    GameObject* canvas = nullptr;
    engine::RichTextLabel* label = nullptr;
    TutorialController* controller = nullptr;
};

TEST_F(Tutorial, FreshSaveDigsUntilTheBackpackIsFull) {
    OpenTutorial(TutorialPhase::Phase1);
    EXPECT_EQ(controller->phase(), TutorialPhase::Phase1);
    EXPECT_EQ(controller->step(), 0);
    ExpectGuidance("Dig some soil!", "dig");
    ExpectShot("DigTutorialCam", 0.5f, 3);
    // Entering step 0 on an empty save stores nothing; the first write comes when the backpack is
    // full.
    EXPECT_TRUE(TutorialWrites().empty());

    // One item short of the limit must not complete the step, and the next one must.
    Carry("Soil", level->maxCapacity - 1);
    EXPECT_EQ(controller->step(), 0);
    Carry("Soil", 1);
    EXPECT_EQ(controller->step(), 1);
    EXPECT_EQ(save.values["Phase1_tutorialStep"], "1");
    // The flag bears the number of the step entered, not the one left: going from 0 to 1 writes
    // the flag for 1, and there is none for 0.
    EXPECT_EQ(save.values["tutorial_Phase1_1_completed"], "true");
    EXPECT_FALSE(save.HasKey("tutorial_Phase1_0_completed"));
    ExpectGuidance("Clean and examine findings!", "cleaning");
    ExpectShot("CleanTutorialCam1", 0.5f, 3);
}

// Each action completes the step before it; the prompt, destination and shot of the step it
// enters follow at once.
TEST_F(Tutorial, PhaseOneWalksTheWholeLoopOfTheLevel) {
    OpenTutorial(TutorialPhase::Phase1);
    engine.Step(kDt);  // the backpack loads
    Carry("Soil", level->maxCapacity);
    ASSERT_EQ(controller->step(), 1);
    // Lets the shot of step 1 finish, 0.5 s of waiting and 3 s of view, so the next one starts
    // from rest.
    RunFor(4);

    struct Case {
        const char* did;
        std::function<void()> action;
        // The step the action leads to, which is also the number expected in the save.
        int step;
        const char* prompt;
        const char* destination;
        // Null for a step without a shot; duration is then not used.
        const char* camera;
        float duration;
    };
    // The cases share one scene and build on each other, so their order matters: soil must be
    // dropped before a find is carried, and the find carried before it is donated.
    const std::vector<Case> cases = {
        {"cleaned every lump", [&] { Drop("Soil", level->maxCapacity); }, 2, "Pick up your findings!",
         "cleaning2", "CleanTutorialCam2", 3},
        {"picked up a find", [&] { Carry("VasePiece", 1); }, 3, "Donate your findings\nto the museum!",
         "museum", "MuseumTutorialCam", 3},
        {"donated it", [&] { Drop("VasePiece", 1); }, 4, "Dig and clean rest of\nthe soil to complete level!",
         "", nullptr, 0},
        {"completed the exhibit",
         [&] {
             // Set before the soil is carried, because the flag alone tells nobody. The backpack
             // change is what makes the controller look at the exhibit.
             donateZone->complete = true;
             Carry("Soil", 1);
         },
         5, "Find secret exit!", "exit", "ExitTutorialCam", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.did);
        c.action();
        EXPECT_EQ(controller->step(), c.step);
        EXPECT_EQ(save.values["Phase1_tutorialStep"], std::to_string(c.step));
        EXPECT_EQ(save.values["tutorial_Phase1_" + std::to_string(c.step) + "_completed"], "true");
        ExpectGuidance(c.prompt, c.destination);
        if (c.camera) ExpectShot(c.camera, 0.5f, c.duration);
    }
    // Step 4 was left within its 5 s: the exit prompt stays up.
    RunFor(2);
    // Checking the exit shot took 4.625 s, so 6.625 s have passed since step 4 was left. Its clear
    // would have struck by now had it not been cancelled.
    ExpectGuidance("Find secret exit!", "exit");

    level->CompleteLevel();
    // The stored step goes back to 0 while the phase's own flag is set. The flag has to outrank
    // the step on the next start, or the phase would begin again.
    EXPECT_EQ(save.values["Phase1_tutorialStep"], "0");
    EXPECT_EQ(save.values["tutorial_Phase1_completed"], "true");
    EXPECT_EQ(controller->step(), 5);  // nothing else changes
    EXPECT_EQ(label->text, "Find secret exit!");
}

TEST_F(Tutorial, RestartingInStepThreeResumesThereFromTheSave) {
    OpenTutorial(TutorialPhase::Phase1);
    // The backpack loads in the first frame, so items are carried after it.
    engine.Step(kDt);
    Carry("Soil", level->maxCapacity);
    Drop("Soil", level->maxCapacity);
    Carry("VasePiece", 1);
    ASSERT_EQ(controller->step(), 3);
    // The log survives the restart, so comparing it later shows that resuming a step writes
    // nothing.
    const std::vector<std::string> before = TutorialWrites();

    OpenTutorial(TutorialPhase::Phase1);  // the game starts again
    EXPECT_EQ(controller->step(), 3);
    ExpectGuidance("Donate your findings\nto the museum!", "museum");
    ExpectShot("MuseumTutorialCam", 0.5f, 3);  // its first frame reloads the carried find
    // The reloaded find must not count as a new pick-up or a donation.
    EXPECT_EQ(controller->step(), 3);
    EXPECT_EQ(TutorialWrites(), before);

    Drop("VasePiece", 1);
    EXPECT_EQ(controller->step(), 4);
    EXPECT_EQ(save.values["Phase1_tutorialStep"], "4");
}

TEST_F(Tutorial, StepFourHidesItsPromptAfterFiveSecondsAndKeepsWaiting) {
    // The step number alone is enough to resume; none of the flags for earlier steps are stored
    // here.
    save.SetValue<int>("Phase1_tutorialStep", 4);
    OpenTutorial(TutorialPhase::Phase1);
    ExpectGuidance("Dig and clean rest of\nthe soil to complete level!", "");
    // Checks at 4.75 s and 5.25 s, a quarter second to either side of the 5 s limit.
    RunFor(4.75f);
    EXPECT_TRUE(PanelShown());
    RunFor(0.5f);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(label->text, "");

    Carry("Soil", 1);  // the level is not complete yet
    EXPECT_EQ(controller->step(), 4);
    donateZone->complete = true;
    // Removing an item triggers the check just as picking one up does, and the step advances
    // although its prompt is already hidden.
    Drop("Soil", 1);
    EXPECT_EQ(controller->step(), 5);
    ExpectGuidance("Find secret exit!", "exit");
}

TEST_F(Tutorial, ANewPromptCancelsTheClearOfAnEarlierOne) {
    save.SetValue<int>("Phase1_tutorialStep", 4);
    OpenTutorial(TutorialPhase::Phase1);
    RunFor(2);
    donateZone->complete = true;
    Carry("Soil", 1);
    ASSERT_EQ(controller->step(), 5);
    RunFor(6);  // well past the 5 s of step 4's prompt
    ExpectGuidance("Find secret exit!", "exit");

    // A newer prompt with its own delay is cleared on its own time, not the earlier one's.
    controller->SetTutorialText("First", 5);
    // "First" would clear at 5 s and "Second", set at 2 s, at 7 s. The check at 6 s falls between
    // the two, and the one at 7.25 s comes after both.
    RunFor(2);
    controller->SetTutorialText("Second", 5);
    RunFor(4);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(label->text, "Second");
    RunFor(1.25f);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(label->text, "");
}

TEST_F(Tutorial, AFinishedPhaseOnlyHidesThePanel) {
    struct Case {
        TutorialPhase phase;
        const char* key;
    };
    for (const Case c : {Case{TutorialPhase::Phase1, "tutorial_Phase1_completed"},
                         Case{TutorialPhase::Phase2, "tutorial_Phase2_completed"}}) {
        SCOPED_TRACE(c.key);
        // The store lasts for the whole test, so flags from the previous case would otherwise
        // decide this one too.
        save.values.clear();
        save.writes.clear();
        save.SetValue<bool>(c.key, true);
        // A step left over beside the flag must be ignored: no prompt, destination or shot may
        // come from it.
        save.SetValue<int>(c.phase == TutorialPhase::Phase1 ? "Phase1_tutorialStep" : "Phase2_tutorialStep",
                           3);
        OpenTutorial(c.phase, 2);
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(label->text, "Welcome");
        EXPECT_EQ(Destination(), "");
        ExpectNoShot(5);
        // A full backpack moves phase 1 on and a money change ends phase 2. Doing both shows that
        // a finished phase reacts to neither.
        Carry("Soil", level->maxCapacity);
        game->AddMoney(1);
        EXPECT_EQ(TutorialWrites().size(), 2u);  // the two set up here
    }
}

TEST_F(Tutorial, PhaseTwoFinishesOnTheFirstMoneyChange) {
    struct Case {
        const char* change;
        std::function<void(GameManager&)> action;
    };
    // The notification is what counts, not the amount: adding 0 leaves the balance alone and still
    // ends the phase.
    const std::vector<Case> cases = {
        {"an empty pile collected", [](GameManager& g) { g.AddMoney(0); }},
        {"a pile collected", [](GameManager& g) { g.AddMoney(40); }},
        {"a purchase", [](GameManager& g) { ASSERT_TRUE(g.RemoveMoney(5)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        save.values.clear();
        save.writes.clear();
        // Covers the purchase of 5, for which RemoveMoney has to return true.
        save.SetValue<int>("Money", 10);
        OpenTutorial(TutorialPhase::Phase2, 2);
        ExpectGuidance("Artefacts generates money!\nPick it up!", "money");
        ExpectShot("MoneyTutorialCam", 1, 3);
        Carry("Soil", level->maxCapacity);  // backpack changes do not concern phase 2
        EXPECT_TRUE(PanelShown());

        c.action(*game);
        // No frame is run after the action, so the guidance must be gone within the call that
        // changed the money.
        EXPECT_EQ(Destination(), "");
        EXPECT_FALSE(compass->compassGraphics->activeSelf());
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(label->text, "");
        EXPECT_EQ(save.values["Phase2_tutorialStep"], "0");
        EXPECT_EQ(save.values["tutorial_Phase2_completed"], "true");
        const std::vector<std::string> done = TutorialWrites();
        // A later change must not finish the phase a second time.
        game->AddMoney(3);
        EXPECT_EQ(TutorialWrites(), done);
    }
}

TEST_F(Tutorial, StoredStepsOutsideThePhaseEnterNothing) {
    struct Case {
        TutorialPhase phase;
        const char* key;
        int step;
    };
    // Phase 1 has steps 0 to 5 and phase 2 just step 0, so 6, -1 and 1 lie directly outside the
    // valid ranges.
    for (const Case c : {Case{TutorialPhase::Phase1, "Phase1_tutorialStep", 6},
                         Case{TutorialPhase::Phase1, "Phase1_tutorialStep", -1},
                         Case{TutorialPhase::Phase2, "Phase2_tutorialStep", 1}}) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.step));
        save.values.clear();
        save.writes.clear();
        save.SetValue<int>(c.key, c.step);
        OpenTutorial(c.phase, 1, false);
        // The panel was opened hidden: an unfinished phase shows it even if the stored step enters
        // nothing, and the label keeps its text.
        EXPECT_TRUE(PanelShown());
        EXPECT_EQ(label->text, "Welcome");
        EXPECT_EQ(Destination(), "");
        ExpectNoShot(5);
        Carry("Soil", level->maxCapacity);
        game->AddMoney(1);
        // The stored number is kept as it is, neither clamped nor reset, and the one write counted
        // below is the setup's own.
        EXPECT_EQ(controller->step(), c.step);
        EXPECT_EQ(TutorialWrites().size(), 1u);
    }
}

TEST_F(Tutorial, ADisabledActivatorLeavesTheSceneAsItIs) {
    // Both states are needed, since a finished phase hides the panel and an unfinished one shows
    // it. A single state could not reveal both kinds of change.
    for (const bool panelActive : {true, false}) {
        SCOPED_TRACE(panelActive ? "panel shown" : "panel hidden");
        save.values.clear();
        save.writes.clear();
        OpenTutorial(TutorialPhase::Disabled, 1, panelActive);
        EXPECT_EQ(controller->phase(), TutorialPhase::Disabled);
        EXPECT_EQ(PanelShown(), panelActive);
        EXPECT_EQ(label->text, "Welcome");
        EXPECT_EQ(Destination(), "");
        ExpectNoShot(5);
        Carry("Soil", level->maxCapacity);
        EXPECT_TRUE(TutorialWrites().empty());
    }
}

TEST_F(Tutorial, TheCKeyPlaysTheDigShotInAnyPhase) {
    for (const TutorialPhase phase : {TutorialPhase::Disabled, TutorialPhase::Phase1}) {
        SCOPED_TRACE(static_cast<int>(phase));
        save.values.clear();
        save.writes.clear();
        // Marks phase 1 as finished so that its own opening shot does not play and the key's shot
        // is the one measured.
        save.SetValue<bool>("tutorial_Phase1_completed", true);
        OpenTutorial(phase);
        engine.Step(kDt);
        engine::Input::TapKey(engine::KeyCode::C);
        engine.Step(kDt);
        // The frame just run handles the tap, and the delay counts from there. This shot waits 1 s
        // and lasts 5 s, unlike the 0.5 s and 3 s of the same camera in step 0.
        ExpectShot("DigTutorialCam", 1, 5);
        ExpectNoShot(2);
    }
}

}  // namespace
