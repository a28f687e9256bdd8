#pragma once

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/physics/collider.hpp"
#include "game/unlockables/unlockable_base.hpp"

// A trigger volume that tries to buy the unlockable on its object or nearest ancestor.
class UnlockTrigger : public engine::Component {
    TROWEL_REFLECTED;

public:
    engine::Ref<UnlockableBase> unlockable;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
