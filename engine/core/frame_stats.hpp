#pragma once

#include <chrono>
#include <cstdio>
#include <vector>

namespace engine {

// Wall-clock cost of each frame of a run, for the percentiles a hitch shows up in: the mean
// hides one slow frame among thousands, the tail does not.
class FrameStats {
public:
    static constexpr double kSlowFrameMs = 5.0;

    struct Summary {
        long long frames = 0;
        double medianUs = 0, p99Us = 0, maxUs = 0;
        long long slowFrames = 0;  // over kSlowFrameMs
    };

    // Times one frame from construction to destruction.
    class Scope {
    public:
        explicit Scope(FrameStats& stats) : _stats(stats), _start(std::chrono::steady_clock::now()) {}
        ~Scope() { _stats.Add(std::chrono::steady_clock::now() - _start); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FrameStats& _stats;
        std::chrono::steady_clock::time_point _start;
    };

    Scope Time() { return Scope(*this); }
    void Add(std::chrono::steady_clock::duration elapsed);
    void AddMicroseconds(float us) { _us.push_back(us); }

    Summary Summarize() const;
    // One line: "frame time: median ... us, p99 ... us, max ... us, N of M frames over 5 ms".
    void Print(std::FILE* out) const;

private:
    std::vector<float> _us;
};

}  // namespace engine
