/*
 * Raises a button's click event only while it is interactable.
 */
#include "engine/ui/button.hpp"

namespace engine {

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Raise();
    return true;
}

}  // namespace engine
