#pragma once

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/data/data_enums.hpp"

class TutorialController;

// Names the tutorial phase its scene runs and starts it once the scene is set up.
class TutorialActivator : public engine::Component {
    TROWEL_REFLECTED;

public:
    DataObjects::TutorialPhase tutorialPhase = DataObjects::TutorialPhase::Phase1;

    void Construct(TutorialController* tutorialController);
    void Awake() override;

private:
    engine::Ref<TutorialController> _tutorialController;
};
