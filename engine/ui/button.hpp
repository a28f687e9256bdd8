#pragma once

#include "engine/flow/event.hpp"
#include "engine/ui/ui_element.hpp"

namespace engine {

// A pressable UI element. The front end turns a tap inside it into Click().
class Button : public UiElement {
public:
    bool interactable = true;
    Event<> onClick;

    void SetInteractable(bool value) { interactable = value; }
    // Whether a press would do anything now: interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // Raises onClick when IsInteractable(); returns whether it did.
    bool Click();
};

}  // namespace engine
