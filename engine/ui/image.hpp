#pragma once

#include <string>
#include <utility>

#include "engine/math/color.hpp"
#include "engine/ui/ui_element.hpp"

namespace engine {

// A sprite on the UI, tinted by `color` and optionally filled in part (a radial or bar meter).
class Image : public UiElement {
public:
    std::string sprite;  // content name; empty draws a plain coloured box
    Color color = Color::white();
    float fillAmount = 1.0f;
    bool preserveAspect = false;

    void SetSprite(std::string name) { sprite = std::move(name); }
    // Clamps to [0, 1]; a value that is not a number empties the fill.
    void SetFillAmount(float amount);
};

}  // namespace engine
