/*
 * Turns SDL mouse and touch events into PointerEvents that share one coordinate space, so the code
 * after it need not know which device was used. Events of other kinds give nullopt.
 */
#include "app/frontend/sdl_pointer.hpp"

#include <SDL.h>

namespace app::frontend {
namespace {

PointerEvent Mouse(PointerEvent::Kind kind, int x, int y) {
    // The empty braces make the default Pointer, not a finger and with id 0, so every mouse counts
    // as the same pointer.
    return {kind, {}, {static_cast<float>(x), static_cast<float>(y)}};
}

PointerEvent Finger(PointerEvent::Kind kind, const SDL_TouchFingerEvent& f, engine::Vector2 windowSize) {
    // A touch at (0.25, 0.5) in an 800 x 600 window becomes the point (200, 300).
    return {kind, {true, static_cast<int64_t>(f.fingerId)}, {f.x * windowSize.x, f.y * windowSize.y}};
}

}  // namespace

std::optional<PointerEvent> PointerEventFrom(const SDL_Event& e, engine::Vector2 windowSize) {
    using Kind = PointerEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return std::nullopt;
            return Mouse(e.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up, e.button.x, e.button.y);
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            // Motion is passed on whether or not a button is held.
            return Mouse(Kind::Move, e.motion.x, e.motion.y);
        case SDL_FINGERDOWN:
            return Finger(Kind::Down, e.tfinger, windowSize);
        case SDL_FINGERMOTION:
            return Finger(Kind::Move, e.tfinger, windowSize);
        case SDL_FINGERUP:
            return Finger(Kind::Up, e.tfinger, windowSize);
        default:
            return std::nullopt;
    }
}

}  // namespace app::frontend
