/*
 * Replays the scripted key taps into engine::Input, where one call of Apply per frame releases the
 * previous frame's keys and then presses those due now.
 */
#include "app/run/key_script.hpp"

#include <cctype>

namespace app {

// Counts on KeyCode listing its letters and digits in unbroken order: "c" becomes A + 2.
engine::KeyCode KeyScript::KeyFor(const std::string& name) {
    using engine::KeyCode;
    if (name.size() != 1) return KeyCode::None;
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    return KeyCode::None;
}

KeyScript::KeyScript(const std::vector<KeyPress>& presses) {
    for (const KeyPress& press : presses) {
        const engine::KeyCode key = KeyFor(press.key);
        if (key != engine::KeyCode::None) _taps.push_back({key, press.frame});
    }
}

void KeyScript::Apply(long long frame) {
    // Releasing first gives a key tapped at frames 10 and 11 two separate presses.
    for (engine::KeyCode key : _held) engine::Input::ReleaseKey(key);
    _held.clear();
    for (const Tap& tap : _taps) {
        if (tap.frame != frame) continue;
        engine::Input::PressKey(tap.key);
        _held.push_back(tap.key);
    }
}

}  // namespace app
