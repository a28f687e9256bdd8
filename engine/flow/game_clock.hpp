#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"

namespace engine {

// The game clock as the flow schedulers read it: each frame's scaled delta summed in double
// precision. Time::time() is a float sum and drifts by a tenth of a second within ten minutes
// at 60 fps, which would move waits and repeats off the frames that reach them.
class GameClock {
public:
    // Picks up the current frame's delta the first time it is read in that frame.
    double now() {
        const int frame = Time::frameCount();
        if (frame != _frame) {
            _frame = frame;
            _now += Time::deltaTime();
        }
        return _now;
    }

    // Frame deltas are floats, so a sum can fall a rounding short of a due time it has
    // reached (50 steps of 0.02f add up to 0.99999998); within that counts as reached.
    static bool Reached(double now, double due) { return now >= due - 1e-6 * std::max(1.0, std::fabs(due)); }

private:
    double _now = 0;
    int _frame = -1;
};

}  // namespace engine
