#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

// ScreenSpace lays its elements out over the whole screen. WorldSpace stands at its object's
// world position: the front end draws it where that point projects, its elements offset from
// there in reference pixels, scaled with distance, and not at all behind the camera.
enum class CanvasRenderMode { ScreenSpace, WorldSpace };

// Root of a UI tree. The front end draws canvases by ascending sortingOrder, later ones on top.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    Vector2 referenceResolution{1080.0f, 1920.0f};  // the pixels UI positions are authored in
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    float worldPixelSize = 0.01f;  // WorldSpace: metres one reference pixel spans at the anchor

    bool isWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
};

}  // namespace engine
