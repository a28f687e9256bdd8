#pragma once

#include <string>
#include <unordered_set>

namespace engine {

enum class KeyCode {
    None,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Space,
    Escape,
    Return,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
};

// Keyboard state per frame. Key presses are injected (by the front end, the runner or a
// test) and become "went down this frame" at the next frame's input phase.
class Input {
public:
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);

    static void PressKey(KeyCode key);    // queued for the next frame
    static void ReleaseKey(KeyCode key);  // queued for the next frame
    // Down for the next frame only, released the frame after: a developer key press.
    static void TapKey(KeyCode key);
    // Engine only: move queued presses into this frame's state.
    static void BeginFrame();
    static void Reset();

    static KeyCode FromName(const std::string& name);  // "U", "1", "Space"; None when unknown
};

}  // namespace engine
