/*
 * Runs the tutorial from tables of steps, each waiting for one game notification. PerformPhase
 * resumes the stored step, and EnterStep attaches a handler and shows the step's guidance. The
 * handlers funnel into Hear, which tests the step's condition and then calls CompleteStep or
 * CompletePhase; CompleteStep stores the new number and calls PerformPhase again, closing the
 * loop. _step, _phase and _listening carry the state between notifications, and Construct must run
 * before PerformPhase.
 */
#include "game/guidance/tutorial_controller.hpp"

#include <iterator>

#include "engine/core/input.hpp"
#include "framework/save/save_batch.hpp"
#include "game/guidance/camera_manager.hpp"
#include "game/guidance/gps.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/level_manager.hpp"

using DataObjects::TutorialPhase;
using Quorvanta::Lite::Utils::SaveMode;

void TutorialController::Construct(GPS* gps, Quorvanta::Lite::Utils::ISaveSystem* saveSystem,
                                   GameManager* gameManager, LevelManager* levelManager,
                                   CameraManager* cameraManager) {
    _gps = gps;
    _saveSystem = saveSystem;
    _gameManager = gameManager;
    _levelManager = levelManager;
    _cameraManager = cameraManager;
}

void TutorialController::Update() {
    // This shot leaves the tutorial step as it is; it holds for 5 seconds after a 1 second delay.
    if (engine::Input::GetKeyDown(engine::KeyCode::C)) PlayShot("DigTutorialCam", 5, 1);
}

enum class TutorialWait { InventoryChanged, LevelCompleted, MoneyChanged };

// What a step waits for and what it shows on entry. A step listens to one notification, checks
// its condition there, and completes either the step (the next one follows) or the phase.
struct TutorialStep {
    // Step moves on to the next row; Phase ends the phase but leaves destination and prompt
    // showing; PhaseAndGuidance ends it and clears both.
    enum class Finish { Step, Phase, PhaseAndGuidance };

    TutorialWait wait;
    bool (*condition)(LevelManager& level);  // none: any notification
    Finish finish;
    const char* destination;  // none: cleared
    const char* prompt;
    float hideAfter;
    const char* camera;  // none: no shot
    float duration;
    float delay;
};

namespace {

// Tested on inventory changes: with maxCapacity 5, a count of 4 keeps waiting and 5 completes the
// step.
bool BackpackFull(LevelManager& level) {
    return level.InventoryCount() >= level.maxCapacity;
}
bool BackpackEmpty(LevelManager& level) {
    return level.InventoryCount() == 0;
}
bool LevelCompleted(LevelManager& level) {
    return level.IsLevelCompleted();
}

using Wait = TutorialWait;
using Finish = TutorialStep::Finish;

// The row index is the step number kept in the save, so inserting or reordering rows changes where
// existing saves resume. The third row has no condition, so the next inventory change of whatever
// kind completes it.
constexpr TutorialStep kPhase1Steps[] = {
    {Wait::InventoryChanged, BackpackFull, Finish::Step, "dig", "Dig some soil!", 0, "DigTutorialCam", 3,
     0.5f},
    {Wait::InventoryChanged, BackpackEmpty, Finish::Step, "cleaning", "Clean and examine findings!", 0,
     "CleanTutorialCam1", 3, 0.5f},
    {Wait::InventoryChanged, nullptr, Finish::Step, "cleaning2", "Pick up your findings!", 0,
     "CleanTutorialCam2", 3, 0.5f},
    {Wait::InventoryChanged, BackpackEmpty, Finish::Step, "museum", "Donate your findings\nto the museum!", 0,
     "MuseumTutorialCam", 3, 0.5f},
    {Wait::InventoryChanged, LevelCompleted, Finish::Step, nullptr,
     "Dig and clean rest of\nthe soil to complete level!", 5, nullptr, 0, 0},
    {Wait::LevelCompleted, nullptr, Finish::Phase, "exit", "Find secret exit!", 0, "ExitTutorialCam", 4,
     0.5f},
};

// The single row ends the phase as soon as money changes, which is why Phase2 handles just step 0.
constexpr TutorialStep kPhase2Steps[] = {
    {Wait::MoneyChanged, nullptr, Finish::PhaseAndGuidance, "money",
     "Artefacts generates money!\nPick it up!", 0, "MoneyTutorialCam", 3, 1},
};

}  // namespace

void TutorialController::PerformPhase(TutorialPhase phase) {
    // Set before the dispatch because CompleteStep and CompletePhase build their save keys from
    // it.
    _phase = phase;
    switch (phase) {
        case TutorialPhase::Phase1:
            Phase1();
            break;
        case TutorialPhase::Phase2:
            Phase2();
            break;
        case TutorialPhase::Disabled:
            break;
    }
}

// ---- Phases ----

void TutorialController::Phase1() {
    if (!ResumePhase(TutorialPhase::Phase1)) return;
    // The step can come from the save, so it is checked against the table's rows, 0 to 5, before
    // indexing.
    if (_step >= 0 && _step < static_cast<int>(std::size(kPhase1Steps))) EnterStep(kPhase1Steps[_step]);
    // any other step waits forever
}

void TutorialController::Phase2() {
    if (!ResumePhase(TutorialPhase::Phase2)) return;
    if (_step == 0) Phase2Step0();
}

bool TutorialController::ResumePhase(TutorialPhase phase) {
    if (IsPhaseCompleted(phase)) {
        SetCanvasActive(false);
        return false;
    }
    SetCanvasActive(true);
    const std::string key = StepKey(phase);
    // The stored number replaces _step, which is how both a restart and CompleteStep reach the
    // right row.
    if (_saveSystem->HasKey(key)) _step = _saveSystem->GetValue<int>(key, 0);
    return true;
}

bool TutorialController::IsPhaseCompleted(TutorialPhase phase) const {
    return _saveSystem->GetValue<bool>(PhaseCompletedKey(phase), false);
}

void TutorialController::CompleteStep() {
    // The step counter and its completion flag (and what the next step saves) go together.
    const Quorvanta::Lite::Utils::SaveBatch batch(_saveSystem.get());
    // From step 0 of Phase1 this stores Phase1_tutorialStep as 1 and tutorial_Phase1_1_completed
    // as true: the flag carries the new number, not the finished row's index.
    _step = _step + 1;
    _saveSystem->SetValue<int>(StepKey(_phase), _step, SaveMode::Force);
    _saveSystem->SetValue<bool>(StepCompletedKey(_phase, _step), true, SaveMode::Force);
    // Must follow the writes, since ResumePhase reads the step back from the store; run earlier,
    // it would enter the old step again.
    PerformPhase(_phase);
}

void TutorialController::CompletePhase() {
    const Quorvanta::Lite::Utils::SaveBatch batch(_saveSystem.get());
    _saveSystem->SetValue<int>(StepKey(_phase), 0, SaveMode::Force);
    // This flag is what keeps ResumePhase from running the phase again; the stored step goes back
    // to 0 beside it.
    _saveSystem->SetValue<bool>(PhaseCompletedKey(_phase), true, SaveMode::Force);
}

// ---- Steps ----

void TutorialController::Phase1Step0() {
    // Enters the row directly, without reading or changing _step, so on completion CompleteStep
    // still counts from _step.
    EnterStep(kPhase1Steps[0]);
}
void TutorialController::Phase1Step1() {
    EnterStep(kPhase1Steps[1]);
}
void TutorialController::Phase1Step2() {
    EnterStep(kPhase1Steps[2]);
}
void TutorialController::Phase1Step3() {
    EnterStep(kPhase1Steps[3]);
}
void TutorialController::Phase1Step4() {
    EnterStep(kPhase1Steps[4]);
}
void TutorialController::Phase1Step5() {
    EnterStep(kPhase1Steps[5]);
}
void TutorialController::Phase2Step0() {
    EnterStep(kPhase2Steps[0]);
}

// Handler first, then destination, prompt and shot.
void TutorialController::EnterStep(const TutorialStep& step) {
    // The rows live in static tables, so the pointer stays valid after this call.
    _listening = &step;
    Listen(step, true);
    if (step.destination)
        SetDestination(step.destination);
    else
        ClearDestination();
    SetTutorialText(step.prompt, step.hideAfter);
    if (step.camera) PlayShot(step.camera, step.duration, step.delay);
}

void TutorialController::Listen(const TutorialStep& step, bool attach) {
    switch (step.wait) {
        case Wait::InventoryChanged:
            if (attach)
                _levelManager->OnInventoryChanged.Add(this, &TutorialController::OnInventoryChanged);
            else
                _levelManager->OnInventoryChanged.Remove(this, &TutorialController::OnInventoryChanged);
            break;
        case Wait::LevelCompleted:
            if (attach)
                _levelManager->OnLevelCompleted.Add(this, &TutorialController::OnLevelCompleted);
            else
                _levelManager->OnLevelCompleted.Remove(this, &TutorialController::OnLevelCompleted);
            break;
        case Wait::MoneyChanged:
            if (attach)
                _gameManager->OnMoneyChanged.Add(this, &TutorialController::OnMoneyChanged);
            else
                _gameManager->OnMoneyChanged.Remove(this, &TutorialController::OnMoneyChanged);
            break;
    }
}

void TutorialController::OnInventoryChanged() {
    Hear(Wait::InventoryChanged);
}
void TutorialController::OnLevelCompleted() {
    Hear(Wait::LevelCompleted);
}
void TutorialController::OnMoneyChanged(int) {
    Hear(Wait::MoneyChanged);
}

void TutorialController::Hear(TutorialWait wait) {
    const TutorialStep* step = _listening;
    // _listening is null once a phase has ended, so a late notification is dropped here.
    if (!step || step->wait != wait) return;
    if (step->condition && !step->condition(*_levelManager)) return;
    // Cleared before the finish runs, because CompleteStep enters the next step and sets
    // _listening anew; clearing it afterwards would leave that step deaf. It also keeps a
    // notification raised meanwhile from finishing this step twice.
    _listening = nullptr;
    switch (step->finish) {
        case Finish::Step:
            // Detached before moving on, since the next step may wait for the same notification,
            // and a later Remove would act on the handler that step had just added.
            Listen(*step, false);
            CompleteStep();
            break;
        case Finish::Phase:
            CompletePhase();
            Listen(*step, false);
            break;
        case Finish::PhaseAndGuidance:
            Listen(*step, false);
            ClearDestination();
            SetTutorialText("", 0);
            CompletePhase();
            break;
    }
}

// ---- Prompt ----

void TutorialController::SetTutorialText(const std::string& text, float hideAfter) {
    // A clear scheduled for an earlier prompt must not hide this one.
    CancelInvoke("ClearText");
    SetCanvasActive(!text.empty());
    if (tutorialText) tutorialText->SetText(text);
    // The name must match the one in CancelInvoke above. A hideAfter of 5 schedules the clearing
    // with that delay, while 0 keeps the prompt up until something replaces it.
    if (hideAfter != 0) Invoke("ClearText", hideAfter, [this] { ClearText(); });
}

void TutorialController::ClearText() {
    SetCanvasActive(false);
    if (tutorialText) tutorialText->SetText("");
}

// ---- Guidance and keys ----

void TutorialController::SetDestination(const std::string& destination) {
    // Without a GPS the step still runs, just with no destination shown.
    if (_gps) _gps->SetDestination(destination);
}

void TutorialController::ClearDestination() {
    if (_gps) _gps->ClearDestination();
}

void TutorialController::PlayShot(const std::string& cameraId, float duration, float delay) {
    if (_cameraManager) _cameraManager->SetActiveCamera(cameraId, duration, delay);
}

void TutorialController::SetCanvasActive(bool active) {
    if (tutorialCanvas) tutorialCanvas->SetActive(active);
}

// These names are part of the save keys, so changing one loses sight of progress already stored.
std::string TutorialController::PhaseName(TutorialPhase phase) {
    switch (phase) {
        case TutorialPhase::Phase1:
            return "Phase1";
        case TutorialPhase::Phase2:
            return "Phase2";
        case TutorialPhase::Disabled:
            return "Disabled";
    }
    // Reached by a value outside the enum, which no case above catches.
    return "Disabled";
}

std::string TutorialController::StepKey(TutorialPhase phase) {
    std::string key = PhaseName(phase);
    key += "_tutorialStep";
    return key;
}

std::string TutorialController::PhaseCompletedKey(TutorialPhase phase) {
    // Phase1 gives tutorial_Phase1_completed, kept apart from the step flags by having no number.
    std::string key = "tutorial_";
    key += PhaseName(phase);
    key += "_completed";
    return key;
}

std::string TutorialController::StepCompletedKey(TutorialPhase phase, int step) {
    std::string key = "tutorial_";
    key += PhaseName(phase);
    key += "_";
    key += std::to_string(step);
    key += "_completed";
    return key;
}

TROWEL_COMPONENT(TutorialController, "TutorialController", TROWEL_FIELD(_step), TROWEL_FIELD(tutorialCanvas),
                 TROWEL_FIELD(tutorialText), TROWEL_METHOD(PerformPhase), TROWEL_METHOD(CompleteStep),
                 TROWEL_METHOD(CompletePhase), TROWEL_METHOD(ClearText))
