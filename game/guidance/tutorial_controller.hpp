/*
 * Declares the tutorial's state and entry points. PerformPhase starts or resumes a phase; from
 * then on the private handlers drive it as the level and game managers raise their notifications.
 * The step type is just declared here, since this class handles steps by reference and pointer.
 */
#pragma once

#include <string>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "framework/save/isave_system.hpp"
#include "game/data/data_enums.hpp"

class CameraManager;
class GameManager;
class GPS;
class LevelManager;
struct TutorialStep;
// An enum class has int as its default underlying type, so this declaration is enough to pass the
// value to Hear.
enum class TutorialWait;

// The tutorial's state machine: one prompt, destination and camera shot per step; the
// reached step is stored so a restarted game resumes there and a finished phase stays done.
class TutorialController : public engine::Component {
    TROWEL_REFLECTED;

public:
    engine::Ref<engine::GameObject> tutorialCanvas;
    engine::Ref<engine::RichTextLabel> tutorialText;

    void Construct(GPS* gps, Quorvanta::Lite::Utils::ISaveSystem* saveSystem, GameManager* gameManager,
                   LevelManager* levelManager, CameraManager* cameraManager);
    void Update() override;

    void PerformPhase(DataObjects::TutorialPhase phase);
    void Phase1();
    void Phase2();
    void Phase1Step0();
    void Phase1Step1();
    void Phase1Step2();
    void Phase1Step3();
    void Phase1Step4();
    void Phase1Step5();
    void Phase2Step0();

    void CompleteStep();
    void CompletePhase();
    bool IsPhaseCompleted(DataObjects::TutorialPhase phase) const;

    // Empty text hides the canvas; a hideAfter of 0 keeps the prompt up.
    void SetTutorialText(const std::string& text, float hideAfter);
    void ClearText();

    DataObjects::TutorialPhase phase() const { return _phase; }
    int step() const { return _step; }

private:
    bool ResumePhase(DataObjects::TutorialPhase phase);  // false when the phase is finished
    void EnterStep(const TutorialStep& step);
    // Detach with the same step that was attached, since its wait selects the event.
    void Listen(const TutorialStep& step, bool attach);
    void Hear(TutorialWait wait);
    void OnInventoryChanged();
    void OnLevelCompleted();
    void OnMoneyChanged(int money);

    void SetDestination(const std::string& destination);
    void ClearDestination();
    void PlayShot(const std::string& cameraId, float duration, float delay);
    void SetCanvasActive(bool active);

    static std::string PhaseName(DataObjects::TutorialPhase phase);
    static std::string StepKey(DataObjects::TutorialPhase phase);
    static std::string PhaseCompletedKey(DataObjects::TutorialPhase phase);
    static std::string StepCompletedKey(DataObjects::TutorialPhase phase, int step);

    engine::Ref<GPS> _gps;
    engine::Ref<Quorvanta::Lite::Utils::ISaveSystem> _saveSystem;
    engine::Ref<GameManager> _gameManager;
    // Running a phase needs this and the save system set; a missing GPS or camera manager merely
    // leaves out that guidance.
    engine::Ref<LevelManager> _levelManager;
    engine::Ref<CameraManager> _cameraManager;
    DataObjects::TutorialPhase _phase = DataObjects::TutorialPhase::Disabled;
    // Row in the current phase's table: 0 to 5 have a step in Phase1, and 0 alone in Phase2.
    int _step = 0;
    const TutorialStep* _listening = nullptr;  // the entered step, until it completes
};
