/*
 * Checks the video decoder on the shipped splash clip and on broken files. A caller hands
 * AdvanceTo the playing time, and the answer says whether there is a new frame, the same frame,
 * the end or an error; the tests count and time those answers. Broken files are made in a scratch
 * folder of the process, so the shipped clip is only read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/frontend/video_decoder.hpp"

using app::frontend::VideoDecoder;
namespace fs = std::filesystem;

namespace {

const fs::path kClip = fs::path(TROWEL_SOURCE_CONTENT_DIR) / "Video" / "Splash.mp4";

// A scratch folder for damaged copies of the clip.
class DamagedClip : public ::testing::Test {
protected:
    DamagedClip() : dir(fs::temp_directory_path() / ("trowel-decoder-" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
    }
    ~DamagedClip() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST(VideoDecoder, DecodesTheShippedClipAtItsFrameRateToItsEnd) {
    std::string error;
    auto decoder = VideoDecoder::Open(kClip.string(), error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_NEAR(decoder->length(), 3.0, 0.01);
    EXPECT_NEAR(decoder->frameRate(), 30.0, 0.01);
    EXPECT_EQ(decoder->width(), 640);
    EXPECT_EQ(decoder->height(), 360);

    // Drawn at 60 Hz: every clip frame shows for two drawn frames, then the stream ends.
    int newFrames = 0;
    // Stays -1 if the end is never reported, which then fails the check against 3.0 below.
    double endedAt = -1;
    // 240 steps cover four seconds, one more than the clip lasts, so a decoder that never ends
    // cannot hang the test.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        const double t = frame / 60.0;
        const VideoDecoder::Step step = decoder->AdvanceTo(t);
        ASSERT_NE(step, VideoDecoder::Step::Error) << decoder->error();
        if (step == VideoDecoder::Step::Frame) ++newFrames;
        if (step == VideoDecoder::Step::End) {
            endedAt = t;
            break;
        }
        if (frame == 90) {
            // The title card's sky: blue above the name.
            const uint8_t* pixel = decoder->rgba().data() + (10 * 640 + 10) * 4;
            // The pixel is at column 10 of row 10, with red at offset 0 and blue at offset 2. A
            // margin of 40 allows for small colour shifts from compression.
            EXPECT_GT(pixel[2], pixel[0] + 40);
        }
    }
    // Three seconds at 30 frames a second make 90 frames, none skipped and none counted twice.
    EXPECT_EQ(newFrames, 90);
    EXPECT_EQ(decoder->framesDecoded(), 90);
    EXPECT_GE(endedAt, 3.0);
    // The end may be noticed up to two drawn frames late, which is the length of one clip frame.
    EXPECT_LT(endedAt, 3.0 + 2.0 / 60);
}

TEST(VideoDecoder, ATimeInThePastKeepsTheCurrentFrame) {
    std::string error;
    auto decoder = VideoDecoder::Open(kClip.string(), error);
    ASSERT_TRUE(decoder) << error;
    // The first call jumps straight to one second, so the decoder has to pass over the earlier
    // frames by itself.
    ASSERT_EQ(decoder->AdvanceTo(1.0), VideoDecoder::Step::Frame);
    const double shown = decoder->frameTime();
    // The frame on show at that time may have begun up to one clip frame away from it.
    EXPECT_NEAR(shown, 1.0, 1.0 / 30);
    EXPECT_EQ(decoder->AdvanceTo(0.2), VideoDecoder::Step::Same);
    EXPECT_EQ(decoder->frameTime(), shown);
}

TEST(VideoDecoder, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(VideoDecoder::Open("/nonexistent/Splash.mp4", error));
    EXPECT_NE(error.find("/nonexistent/Splash.mp4"), std::string::npos) << error;
}

TEST_F(DamagedClip, TextIsNoVideo) {
    const fs::path path = dir / "Splash.mp4";
    std::ofstream(path) << "not a video at all\n";
    std::string error;
    // The file exists and has the usual extension, so it is the content that must be refused, and
    // the message must still name the path.
    EXPECT_FALSE(VideoDecoder::Open(path.string(), error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
}

TEST_F(DamagedClip, ACutOffClipFailsToOpenOrStopsBeforeItsStatedLength) {
    const fs::path path = dir / "Splash.mp4";
    fs::copy_file(kClip, path);
    // An MP4 needs its index to open. Depending on where that sits, half a file either cannot be
    // opened or runs out of data, and both outcomes are accepted.
    fs::resize_file(path, fs::file_size(kClip) / 2);
    std::string error;
    auto decoder = VideoDecoder::Open(path.string(), error);
    if (!decoder) {
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        return;
    }
    double stoppedAt = -1;
    // The loop ends at the first End or Error; if neither comes within four seconds, stoppedAt
    // stays negative and the check below fails.
    for (int frame = 0; frame < 60 * 4 && stoppedAt < 0; ++frame) {
        const VideoDecoder::Step step = decoder->AdvanceTo(frame / 60.0);
        if (step == VideoDecoder::Step::End || step == VideoDecoder::Step::Error) stoppedAt = frame / 60.0;
    }
    EXPECT_GE(stoppedAt, 0.0);
    EXPECT_LT(stoppedAt, decoder->length());
}

}  // namespace
