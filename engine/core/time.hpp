#pragma once

namespace engine {

// The frame clock. Process-wide like the engines we imitate; only the Engine advances it,
// always by the dt it is stepped with, so tests and the headless runner run on simulated time.
class Time {
public:
    static float deltaTime() { return _deltaTime; }
    static float unscaledDeltaTime() { return _unscaledDeltaTime; }
    static float time() { return _time; }                  // game clock, scaled by timeScale
    static float unscaledTime() { return _unscaledTime; }  // unscaled, frame-based
    static float realtimeSinceStartup() { return _realtime; }
    static float timeScale() { return _timeScale; }
    static void setTimeScale(float s) { _timeScale = s < 0 ? 0 : s; }
    static int frameCount() { return _frameCount; }
    static int targetFrameRate() { return _targetFrameRate; }
    static void setTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Screen sleep time-out; -1 means never (the engines' SleepTimeout.NeverSleep).
    static constexpr int NeverSleep = -1;
    static int sleepTimeout() { return _sleepTimeout; }
    static void setSleepTimeout(int v) { _sleepTimeout = v; }

    // Engine only: start a frame of `dt` real seconds.
    static void BeginFrame(float dt);
    // Engine only, and tests that start from a clean clock.
    static void Reset();
    // Lets the real-time clock run ahead of frames (a front end reading the wall clock).
    static void AdvanceRealtime(float seconds) { _realtime += seconds; }

private:
    static inline float _deltaTime = 0;
    static inline float _unscaledDeltaTime = 0;
    static inline float _time = 0;
    static inline float _unscaledTime = 0;
    static inline float _realtime = 0;
    static inline float _timeScale = 1;
    static inline int _frameCount = 0;
    static inline int _targetFrameRate = -1;
    static inline int _sleepTimeout = -2;
};

}  // namespace engine
