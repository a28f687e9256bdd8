#include "game/guidance/tutorial_activator.hpp"

#include "game/guidance/tutorial_controller.hpp"

void TutorialActivator::Construct(TutorialController* tutorialController) {
    _tutorialController = tutorialController;
    _tutorialController->PerformPhase(tutorialPhase);
}

TROWEL_COMPONENT(TutorialActivator, "TutorialActivator", TROWEL_FIELD(tutorialPhase))
