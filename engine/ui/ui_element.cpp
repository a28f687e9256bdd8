/*
 * Adds enabled elements to the current Drawables and removes disabled ones, doing neither when
 * there is none, and looks up an element's canvas.
 */
#include "engine/ui/ui_element.hpp"

#include "engine/media/drawables.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

Canvas* UiElement::canvas() const {
    return GetComponentInParent<Canvas>(true);
}

void UiElement::OnEnable() {
    if (Drawables* drawables = Drawables::Current()) drawables->uiElements.Add(*this);
}

void UiElement::OnDisable() {
    if (Drawables* drawables = Drawables::Current()) drawables->uiElements.Remove(*this);
}

}  // namespace engine
