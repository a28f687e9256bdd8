#pragma once

#include <vector>

#include "app/run/options.hpp"
#include "engine/core/input.hpp"

namespace app {

// Taps the engine keys of --press at their frames: each is pressed before its frame is stepped
// and released before the next, as a key a player taps. "F1" is the window's and left out.
class KeyScript {
public:
    explicit KeyScript(const std::vector<KeyPress>& presses);

    // Before frame `frame` (0 is the first) is stepped.
    void Apply(long long frame);
    // The engine key of a --press name; None for the window's own (F1).
    static engine::KeyCode KeyFor(const std::string& name);

private:
    struct Tap {
        engine::KeyCode key;
        long long frame;
    };
    std::vector<Tap> _taps;
    std::vector<engine::KeyCode> _held;
};

}  // namespace app
