#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

// Root of a UI tree. The front end draws canvases by ascending sortingOrder, later ones on top.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    Vector2 referenceResolution{1080.0f, 1920.0f};  // the pixels UI positions are authored in
};

}  // namespace engine
