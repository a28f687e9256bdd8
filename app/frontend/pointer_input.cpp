/*
 * Decides whether a press belongs to the HUD or to the stick and remembers one owner for each.
 * Down asks the HUD first and the stick second, Move reaches the stick for its owner alone, and Up
 * or Cancel frees what was held.
 */
#include "app/frontend/pointer_input.hpp"

namespace app::frontend {

PointerTarget PointerRouter::Down(const PointerEvent& e, engine::Vector2 screenSize,
                                  const std::function<bool(engine::Vector2)>& hudPress) {
    // A pointer that is already down (a lost lift) starts over.
    if (_stickOwner == e.pointer || _hudOwner == e.pointer) Up(e);
    if (hudPress && hudPress(e.point)) {
        _hudOwner = e.pointer;
        return PointerTarget::Hud;
    }
    if (_stickOwner) return PointerTarget::None;
    if (!_stick.Press(e.point, screenSize)) return PointerTarget::None;
    _stickOwner = e.pointer;
    return PointerTarget::Stick;
}

void PointerRouter::Move(const PointerEvent& e) {
    // An empty owner equals no pointer, so a mouse moving with nothing pressed is ignored.
    if (_stickOwner == e.pointer) _stick.Move(e.point);
}

PointerTarget PointerRouter::Up(const PointerEvent& e) {
    if (_stickOwner == e.pointer) {
        _stick.Release();
        _stickOwner.reset();
        return PointerTarget::Stick;
    }
    if (_hudOwner == e.pointer) {
        _hudOwner.reset();
        return PointerTarget::Hud;
    }
    return PointerTarget::None;
}

void PointerRouter::Cancel() {
    _stick.Release();
    _stickOwner.reset();
    _hudOwner.reset();
}

}  // namespace app::frontend
