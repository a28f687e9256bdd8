#include "engine/ui/ui_element.hpp"

#include "engine/ui/canvas.hpp"

namespace engine {

Canvas* UiElement::canvas() const {
    return GetComponentInParent<Canvas>(true);
}

}  // namespace engine
