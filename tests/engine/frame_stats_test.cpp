#include <gtest/gtest.h>

#include "engine/core/frame_stats.hpp"

using namespace engine;

namespace {

TEST(FrameStats, PercentilesCountTheSlowTailAndAnEmptyRunReportsZeros) {
    EXPECT_EQ(FrameStats().Summarize().frames, 0);
    EXPECT_EQ(FrameStats().Summarize().maxUs, 0);

    // 1,000 frames: 980 of 10 us, 15 of 2 ms, 5 hitches of 6 to 10 ms, fed in no order.
    FrameStats stats;
    for (int i = 0; i < 1000; ++i) {
        const int k = (i * 7919) % 1000;
        stats.AddMicroseconds(k < 980   ? 10.0f
                              : k < 995 ? 2000.0f
                                        : 6000.0f + 1000.0f * static_cast<float>(k - 995));
    }
    const FrameStats::Summary s = stats.Summarize();
    EXPECT_EQ(s.frames, 1000);
    EXPECT_FLOAT_EQ(s.medianUs, 10.0f);
    EXPECT_FLOAT_EQ(s.p99Us, 2000.0f);  // the 990th frame
    EXPECT_FLOAT_EQ(s.maxUs, 10000.0f);
    EXPECT_EQ(s.slowFrames, 5);

    // A frame of exactly 5 ms is not over 5 ms.
    FrameStats edge;
    edge.AddMicroseconds(5000.0f);
    EXPECT_EQ(edge.Summarize().slowFrames, 0);
}

}  // namespace
