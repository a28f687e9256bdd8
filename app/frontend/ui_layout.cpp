/*
 * Converts UI positions in reference units, measured upwards, into screen rectangles measured down
 * from the top left, with sizes that follow UiScale.
 */
#include "app/frontend/ui_layout.hpp"

#include <algorithm>
#include <cmath>

namespace app::frontend {

float UiScale(engine::Vector2 referenceResolution, engine::Vector2 screenSize) {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
        return 1.0f;
    const float mean =
        std::sqrt(screenSize.x / referenceResolution.x * (screenSize.y / referenceResolution.y));
    // Caps the mean on long screens: 2560x720 against 1280x720 has a mean of 1.41 but is held to
    // 1.
    const float shortSide =
        std::min(screenSize.x, screenSize.y) / std::min(referenceResolution.x, referenceResolution.y);
    return std::min(mean, shortSide);
}

ScreenRect PlaceUiElement(engine::Vector2 anchor, engine::Vector2 screenPosition, engine::Vector2 size,
                          engine::Vector2 referenceResolution, engine::Vector2 screenSize) {
    const float scale = UiScale(referenceResolution, screenSize);
    const float centreX = anchor.x * screenSize.x + screenPosition.x * scale;
    // Flips y: on a 1280x720 screen at scale 1, anchor.y 0 with an offset of 100 puts the centre
    // at 620.
    const float centreY = screenSize.y - (anchor.y * screenSize.y + screenPosition.y * scale);
    const float width = std::fabs(size.x) * scale, height = std::fabs(size.y) * scale;
    return {centreX - width / 2, centreY - height / 2, width, height};
}

ScreenRect CornerButtonRect(engine::Vector2 screenSize) {
    constexpr float kSide = 44.0f, kInset = 8.0f;
    // Shrinks on small screens but never grows past 44: 640x360 gives 22.
    const float side = kSide * std::min(1.0f, UiScale({1280, 720}, screenSize));
    return {screenSize.x - side - kInset, kInset, side, side};
}

}  // namespace app::frontend
