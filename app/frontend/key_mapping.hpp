#pragma once

#include <cstdint>

#include "engine/core/input.hpp"

namespace app::frontend {

// SDL's key codes for the keys the game knows, mirrored so this mapping builds and is tested
// without SDL; the window checks them against SDL's own at compile time.
namespace sdl_key {
constexpr int32_t kReturn = '\r';
constexpr int32_t kEscape = '\x1B';
constexpr int32_t kSpace = ' ';
constexpr int32_t k0 = '0';
constexpr int32_t k9 = '9';
constexpr int32_t kA = 'a';
constexpr int32_t kZ = 'z';
constexpr int32_t kScancodeMask = 1 << 30;
constexpr int32_t kRight = 79 | kScancodeMask;
constexpr int32_t kLeft = 80 | kScancodeMask;
constexpr int32_t kDown = 81 | kScancodeMask;
constexpr int32_t kUp = 82 | kScancodeMask;
}  // namespace sdl_key

// The engine key for an SDL key code: letters, digits, arrows, space, escape and return;
// KeyCode::None for any other key.
engine::KeyCode MapSdlKey(int32_t keycode);

}  // namespace app::frontend
