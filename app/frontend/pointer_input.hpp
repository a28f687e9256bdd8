#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "app/frontend/joystick_input.hpp"
#include "engine/math/vector2.hpp"

namespace app::frontend {

// The mouse, or one finger on a touch screen.
struct Pointer {
    bool finger = false;
    int64_t id = 0;  // the finger's; 0 for the mouse

    bool operator==(const Pointer&) const = default;
};

struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    Pointer pointer;
    engine::Vector2 point;  // window units, y down
};

enum class PointerTarget { None, Hud, Stick };

// Presses from the mouse and from fingers, routed the same way: a press the HUD takes (a button,
// a panel's face) is the HUD's; the first press elsewhere that the stick grabs owns the stick
// until it lifts, and other fingers meanwhile leave the stick alone (they still tap panels).
class PointerRouter {
public:
    explicit PointerRouter(JoystickInput& stick) : _stick(stick) {}

    // `hudPress` asks the HUD whether the press at that point is its own.
    PointerTarget Down(const PointerEvent& e, engine::Vector2 screenSize,
                       const std::function<bool(engine::Vector2)>& hudPress);
    void Move(const PointerEvent& e);
    // What the lifted pointer had pressed: a HUD press is the HUD's to finish at e.point.
    PointerTarget Up(const PointerEvent& e);
    // Focus lost: nothing stays held.
    void Cancel();

    std::optional<Pointer> stickOwner() const { return _stickOwner; }

private:
    JoystickInput& _stick;
    std::optional<Pointer> _stickOwner;
    std::optional<Pointer> _hudOwner;
};

}  // namespace app::frontend
