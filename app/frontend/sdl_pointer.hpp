#pragma once

#include <optional>

#include "app/frontend/pointer_input.hpp"
#include "engine/math/vector2.hpp"

union SDL_Event;

namespace app::frontend {

// The pointer event an SDL event carries, in window units: the mouse's left button and its
// motion, and fingers (whose places SDL gives as shares of the window). The mouse SDL makes up
// from a touch is left out: the finger itself is the event.
std::optional<PointerEvent> PointerEventFrom(const SDL_Event& e, engine::Vector2 windowSize);

}  // namespace app::frontend
