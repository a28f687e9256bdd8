/*
 * Turns key events queued between frames into keyboard state that stays fixed during a frame.
 * PressKey, ReleaseKey and TapKey only append to lists; BeginFrame replays them in order into the
 * down and held sets, which GetKeyDown and GetKey read.
 */
#include "engine/core/input.hpp"

#include <vector>

namespace engine {

namespace {
struct InputState {
    std::unordered_set<int> down;  // went down this frame
    std::unordered_set<int> held;
    std::vector<std::pair<int, bool>> queued;
    std::vector<int> tapped;       // pressed at the next frame...
    std::vector<int> releaseNext;  // ...and released at the one after
};
InputState& State() {
    static InputState s;
    return s;
}
}  // namespace

bool Input::GetKeyDown(KeyCode key) {
    return State().down.count(static_cast<int>(key)) > 0;
}
bool Input::GetKey(KeyCode key) {
    return State().held.count(static_cast<int>(key)) > 0;
}

void Input::PressKey(KeyCode key) {
    State().queued.emplace_back(static_cast<int>(key), true);
}
void Input::ReleaseKey(KeyCode key) {
    State().queued.emplace_back(static_cast<int>(key), false);
}
void Input::TapKey(KeyCode key) {
    auto& s = State();
    // The release goes first so that a key already held still registers as newly down: BeginFrame
    // marks a key down only if it is absent from held.
    s.queued.emplace_back(static_cast<int>(key), false);
    s.queued.emplace_back(static_cast<int>(key), true);
    s.tapped.push_back(static_cast<int>(key));
}

void Input::BeginFrame() {
    auto& s = State();
    s.down.clear();
    // Last frame's taps are released before the queue is replayed, so a new press of the same key
    // counts as a fresh down.
    for (int key : s.releaseNext) s.held.erase(key);
    s.releaseNext.clear();
    for (auto [key, pressed] : s.queued) {
        if (pressed) {
            if (!s.held.count(key)) s.down.insert(key);
            s.held.insert(key);
        } else {
            // The down set is left alone: a press and release queued for one frame give GetKeyDown
            // true but GetKey false.
            s.held.erase(key);
        }
    }
    s.queued.clear();
    // Taps applied in this frame become the next frame's releases; releaseNext was just emptied,
    // so tapped ends up empty too.
    s.releaseNext.swap(s.tapped);
}

void Input::Reset() {
    auto& s = State();
    s.down.clear();
    s.held.clear();
    s.queued.clear();
    s.tapped.clear();
    s.releaseNext.clear();
}

KeyCode Input::FromName(const std::string& name) {
    if (name.size() == 1) {
        const char c = name[0];
        // Relies on the digit and letter enumerators being consecutive: '7' gives Alpha0 + 7,
        // which is Alpha7.
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
    }
    if (name == "Space") return KeyCode::Space;
    if (name == "Escape") return KeyCode::Escape;
    if (name == "Return") return KeyCode::Return;
    if (name == "LeftArrow") return KeyCode::LeftArrow;
    if (name == "RightArrow") return KeyCode::RightArrow;
    if (name == "UpArrow") return KeyCode::UpArrow;
    if (name == "DownArrow") return KeyCode::DownArrow;
    return KeyCode::None;
}

}  // namespace engine
