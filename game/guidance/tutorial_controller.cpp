#include "game/guidance/tutorial_controller.hpp"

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
    if (engine::Input::GetKeyDown(engine::KeyCode::C)) PlayShot("DigTutorialCam", 5, 1);
}

void TutorialController::PerformPhase(TutorialPhase phase) {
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
    if (IsPhaseCompleted(TutorialPhase::Phase1)) {
        SetCanvasActive(false);
        return;
    }
    SetCanvasActive(true);
    const std::string key = StepKey(TutorialPhase::Phase1);
    if (_saveSystem->HasKey(key)) _step = _saveSystem->GetValue<int>(key, 0);
    EnterPhase1Step(_step);
}

void TutorialController::EnterPhase1Step(int step) {
    switch (step) {
        case 0:
            Phase1Step0();
            break;
        case 1:
            Phase1Step1();
            break;
        case 2:
            Phase1Step2();
            break;
        case 3:
            Phase1Step3();
            break;
        case 4:
            Phase1Step4();
            break;
        case 5:
            Phase1Step5();
            break;
        default:
            break;  // a step the tutorial does not know waits forever
    }
}

void TutorialController::Phase2() {
    if (IsPhaseCompleted(TutorialPhase::Phase2)) {
        SetCanvasActive(false);
        return;
    }
    SetCanvasActive(true);
    const std::string key = StepKey(TutorialPhase::Phase2);
    if (_saveSystem->HasKey(key)) _step = _saveSystem->GetValue<int>(key, 0);
    if (_step == 0) Phase2Step0();
}

bool TutorialController::IsPhaseCompleted(TutorialPhase phase) const {
    return _saveSystem->GetValue<bool>(PhaseCompletedKey(phase), false);
}

void TutorialController::CompleteStep() {
    // The step counter and its completion flag (and what the next step saves) go together.
    const Quorvanta::Lite::Utils::SaveBatch batch(_saveSystem.get());
    _step = _step + 1;
    _saveSystem->SetValue<int>(StepKey(_phase), _step, SaveMode::Force);
    _saveSystem->SetValue<bool>(StepCompletedKey(_phase, _step), true, SaveMode::Force);
    PerformPhase(_phase);
}

void TutorialController::CompletePhase() {
    const Quorvanta::Lite::Utils::SaveBatch batch(_saveSystem.get());
    _saveSystem->SetValue<int>(StepKey(_phase), 0, SaveMode::Force);
    _saveSystem->SetValue<bool>(PhaseCompletedKey(_phase), true, SaveMode::Force);
}

// ---- Phase 1 steps ----

void TutorialController::Phase1Step0() {
    _levelManager->OnInventoryChanged.Add(this, &TutorialController::OnPhase1Step0InventoryChanged);
    SetDestination("dig");
    SetTutorialText("Dig some soil!", 0);
    PlayShot("DigTutorialCam", 3, 0.5f);
}

void TutorialController::OnPhase1Step0InventoryChanged() {
    if (_levelManager->InventoryCount() < _levelManager->maxCapacity) return;
    _levelManager->OnInventoryChanged.Remove(this, &TutorialController::OnPhase1Step0InventoryChanged);
    CompleteStep();
}

void TutorialController::Phase1Step1() {
    _levelManager->OnInventoryChanged.Add(this, &TutorialController::OnPhase1Step1InventoryChanged);
    SetDestination("cleaning");
    SetTutorialText("Clean and examine findings!", 0);
    PlayShot("CleanTutorialCam1", 3, 0.5f);
}

void TutorialController::OnPhase1Step1InventoryChanged() {
    if (_levelManager->InventoryCount() != 0) return;
    _levelManager->OnInventoryChanged.Remove(this, &TutorialController::OnPhase1Step1InventoryChanged);
    CompleteStep();
}

void TutorialController::Phase1Step2() {
    _levelManager->OnInventoryChanged.Add(this, &TutorialController::OnPhase1Step2InventoryChanged);
    SetDestination("cleaning2");
    SetTutorialText("Pick up your findings!", 0);
    PlayShot("CleanTutorialCam2", 3, 0.5f);
}

void TutorialController::OnPhase1Step2InventoryChanged() {
    _levelManager->OnInventoryChanged.Remove(this, &TutorialController::OnPhase1Step2InventoryChanged);
    CompleteStep();
}

void TutorialController::Phase1Step3() {
    _levelManager->OnInventoryChanged.Add(this, &TutorialController::OnPhase1Step3InventoryChanged);
    SetDestination("museum");
    SetTutorialText("Donate your findings\nto the museum!", 0);
    PlayShot("MuseumTutorialCam", 3, 0.5f);
}

void TutorialController::OnPhase1Step3InventoryChanged() {
    if (_levelManager->InventoryCount() != 0) return;
    _levelManager->OnInventoryChanged.Remove(this, &TutorialController::OnPhase1Step3InventoryChanged);
    CompleteStep();
}

void TutorialController::Phase1Step4() {
    _levelManager->OnInventoryChanged.Add(this, &TutorialController::OnPhase1Step4InventoryChanged);
    ClearDestination();
    SetTutorialText("Dig and clean rest of\nthe soil to complete level!", 5);
}

void TutorialController::OnPhase1Step4InventoryChanged() {
    if (!_levelManager->IsLevelCompleted()) return;
    _levelManager->OnInventoryChanged.Remove(this, &TutorialController::OnPhase1Step4InventoryChanged);
    CompleteStep();
}

void TutorialController::Phase1Step5() {
    _levelManager->OnLevelCompleted.Add(this, &TutorialController::OnPhase1Step5LevelCompleted);
    SetDestination("exit");
    SetTutorialText("Find secret exit!", 0);
    PlayShot("ExitTutorialCam", 4, 0.5f);
}

void TutorialController::OnPhase1Step5LevelCompleted() {
    CompletePhase();
    _levelManager->OnLevelCompleted.Remove(this, &TutorialController::OnPhase1Step5LevelCompleted);
}

// ---- Phase 2 ----

void TutorialController::Phase2Step0() {
    _gameManager->OnMoneyChanged.Add(this, &TutorialController::OnPhase2Step0MoneyChanged);
    SetDestination("money");
    SetTutorialText("Artefacts generates money!\nPick it up!", 0);
    PlayShot("MoneyTutorialCam", 3, 1);
}

void TutorialController::OnPhase2Step0MoneyChanged(int) {
    _gameManager->OnMoneyChanged.Remove(this, &TutorialController::OnPhase2Step0MoneyChanged);
    ClearDestination();
    SetTutorialText("", 0);
    CompletePhase();
}

// ---- Prompt ----

void TutorialController::SetTutorialText(const std::string& text, float hideAfter) {
    // A clear scheduled for an earlier prompt must not hide this one.
    CancelInvoke("ClearText");
    SetCanvasActive(!text.empty());
    if (tutorialText) tutorialText->SetText(text);
    if (hideAfter != 0) Invoke("ClearText", hideAfter, [this] { ClearText(); });
}

void TutorialController::ClearText() {
    SetCanvasActive(false);
    if (tutorialText) tutorialText->SetText("");
}

// ---- Guidance and keys ----

void TutorialController::SetDestination(const std::string& destination) {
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

std::string TutorialController::PhaseName(TutorialPhase phase) {
    switch (phase) {
        case TutorialPhase::Phase1:
            return "Phase1";
        case TutorialPhase::Phase2:
            return "Phase2";
        case TutorialPhase::Disabled:
            return "Disabled";
    }
    return "Disabled";
}

std::string TutorialController::StepKey(TutorialPhase phase) {
    std::string key = PhaseName(phase);
    key += "_tutorialStep";
    return key;
}

std::string TutorialController::PhaseCompletedKey(TutorialPhase phase) {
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
