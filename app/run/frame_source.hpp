#pragma once

#include <optional>

namespace engine {
class Engine;
}

namespace app {

// What a run did, for its closing line.
struct RunFigures {
    long long frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
};

// Where a run's frames come from: the headless runner's simulated clock or the window's
// wall clock and events. The run asks for each frame, steps the engine, then hands back.
class FrameSource {
public:
    virtual ~FrameSource() = default;

    // Once, after the first scene is loaded.
    virtual void Begin(engine::Engine& engine) { (void)engine; }
    // The length of the next frame once the source's own input is handled; none ends the run.
    virtual std::optional<float> NextFrame() = 0;
    // After the engine stepped the frame NextFrame gave: draw and pace.
    virtual void EndFrame() {}
    // The "Run:" line, on standard output.
    virtual void PrintFigures(const RunFigures& figures) const = 0;
};

}  // namespace app
