/*
 * Collects frame durations in microseconds and reduces them to a median, a 99th percentile, a
 * maximum and a count of slow frames. Summarize sorts a copy, so the recorded order stays and more
 * frames can follow; Print formats its result.
 */
#include "engine/core/frame_stats.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void FrameStats::Add(std::chrono::steady_clock::duration elapsed) {
    AddMicroseconds(std::chrono::duration<float, std::micro>(elapsed).count());
}

FrameStats::Summary FrameStats::Summarize() const {
    Summary s;
    s.frames = static_cast<long long>(_us.size());
    if (_us.empty()) return s;
    std::vector<float> sorted = _us;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest value with at least p of the frames at or below it.
    auto rank = [&](double p) {
        const auto k = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
        // With 10 frames, p = 0.5 gives k = 5 and index 4, while p = 0.99 gives k = 10, the
        // maximum.
        return static_cast<double>(sorted[std::clamp<size_t>(k, 1, sorted.size()) - 1]);
    };
    s.medianUs = rank(0.5);
    s.p99Us = rank(0.99);
    s.maxUs = sorted.back();
    // A frame of exactly the limit, 5000 us, is not counted as slow.
    const auto slow =
        std::upper_bound(sorted.begin(), sorted.end(), static_cast<float>(kSlowFrameMs * 1000.0));
    s.slowFrames = static_cast<long long>(sorted.end() - slow);
    return s;
}

void FrameStats::Print(std::FILE* out) const {
    const Summary s = Summarize();
    std::fprintf(out,
                 "  frame time: median %.1f us, p99 %.1f us, max %.1f us, %lld of %lld frames over %.0f ms\n",
                 s.medianUs, s.p99Us, s.maxUs, s.slowFrames, s.frames, kSlowFrameMs);
}

}  // namespace engine
