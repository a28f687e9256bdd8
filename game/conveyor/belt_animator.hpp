#pragma once

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/media/renderer.hpp"

// A belt surface; joins its belt's shared material so every segment scrolls as one.
class BeltAnimator : public engine::Component {
    TROWEL_REFLECTED;

public:
    void Start() override;
    // Editor step: takes the renderer of this object when none is set.
    void OnValidate();

    engine::Renderer* beltRenderer() const { return _beltRenderer.get(); }
    void SetBeltRenderer(engine::Ref<engine::Renderer> renderer) { _beltRenderer = renderer; }

private:
    engine::Ref<engine::Renderer> _beltRenderer;
};
