/*
 * Translates SDL key codes into engine keys, letters and digits by their offset within a run and
 * the rest case by case.
 */
#include "app/frontend/key_mapping.hpp"

namespace app::frontend {

engine::KeyCode MapSdlKey(int32_t keycode) {
    using engine::KeyCode;
    // Needs the engine's letters to be consecutive from A: 'c' lies 2 past kA and gives A + 2. The
    // digits below need the same from Alpha0.
    if (keycode >= sdl_key::kA && keycode <= sdl_key::kZ)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (keycode - sdl_key::kA));
    if (keycode >= sdl_key::k0 && keycode <= sdl_key::k9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (keycode - sdl_key::k0));
    switch (keycode) {
        case sdl_key::kSpace:
            return KeyCode::Space;
        case sdl_key::kEscape:
            return KeyCode::Escape;
        case sdl_key::kReturn:
            return KeyCode::Return;
        case sdl_key::kLeft:
            return KeyCode::LeftArrow;
        case sdl_key::kRight:
            return KeyCode::RightArrow;
        case sdl_key::kUp:
            return KeyCode::UpArrow;
        case sdl_key::kDown:
            return KeyCode::DownArrow;
        default:
            return KeyCode::None;
    }
}

}  // namespace app::frontend
