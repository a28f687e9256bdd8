#include "game/guidance/tutorial_activator.hpp"

#include "game/guidance/tutorial_controller.hpp"

void TutorialActivator::Construct(TutorialController* tutorialController) {
    _tutorialController = tutorialController;
}

// Not at injection: the scene's order decides which objects are set up before this one, and the
// first step needs its destination, the compass and the cameras in place. Every object of a
// loaded scene is injected before the first Awake.
void TutorialActivator::Awake() {
    if (_tutorialController) _tutorialController->PerformPhase(tutorialPhase);
}

TROWEL_COMPONENT(TutorialActivator, "TutorialActivator", TROWEL_FIELD(tutorialPhase))
