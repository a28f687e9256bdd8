#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

class Canvas;

// Base of the headless UI models. The optional placement is for the front end only: `anchor`
// is a point of the screen in [0, 1] (0, 0 bottom left), `screenPosition` an offset from it in
// reference pixels, `size` the element's box in the same pixels.
class UiElement : public Component {
public:
    Vector2 anchor{0.5f, 0.5f};
    Vector2 screenPosition;
    Vector2 size{100.0f, 30.0f};

    // The nearest canvas on this object or its ancestors, or null.
    Canvas* canvas() const;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
