#pragma once

#include "engine/content/reflect.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/unlockables/unlockable_base.hpp"

// An unlockable with a locked form that shows its price and an unlocked form.
class UnlockableObject : public UnlockableBase {
    TROWEL_REFLECTED;

public:
    engine::Ref<engine::GameObject> unlockedObject;
    engine::Ref<engine::GameObject> lockedObject;
    engine::Ref<engine::RichTextLabel> priceText;

    void SetUnlockState(DataObjects::UnlockableState state) override;
    void SetPrice();

private:
    static void Show(const engine::Ref<engine::GameObject>& object, bool shown);
};
