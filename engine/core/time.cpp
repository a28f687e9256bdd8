/*
 * Steps the process-wide clocks: a negative step counts as zero, and only game time is scaled, so
 * 0.5 at scale 2 adds 1 to it.
 */
#include "engine/core/time.hpp"

namespace engine {

void Time::BeginFrame(float dt) {
    if (dt < 0) dt = 0;
    _unscaledDeltaTime = dt;
    _deltaTime = dt * _timeScale;
    _time += _deltaTime;
    _unscaledTime += dt;
    _realtime += dt;
    ++_frameCount;
}

void Time::Reset() {
    _deltaTime = _unscaledDeltaTime = 0;
    _time = _unscaledTime = _realtime = 0;
    _timeScale = 1;
    _frameCount = 0;
    _targetFrameRate = -1;
    _sleepTimeout = -2;
}

}  // namespace engine
