#include "game/conveyor/belt_animator.hpp"

#include "game/conveyor/conveyor_system.hpp"

void BeltAnimator::Start() {
    // Scenes are not edited here, so the editor's fill has to happen at start.
    if (!_beltRenderer) OnValidate();
    ConveyorSystem* belt = GetComponentInParent<ConveyorSystem>();
    if (!belt || !_beltRenderer) return;
    if (!_beltRenderer->gameObject().activeInHierarchy()) return;
    belt->AddBeltRenderer({_beltRenderer});
}

void BeltAnimator::OnValidate() {
    if (!_beltRenderer) _beltRenderer = GetComponent<engine::Renderer>();
}

TROWEL_COMPONENT(BeltAnimator, "BeltAnimator", TROWEL_FIELD(_beltRenderer))
