/*
 * Checks how a clip's sidecar and video file together decide whether a VideoPlayer plays it and
 * for how long. For each row of the table the fixture builds a scratch content folder, whole or
 * damaged, and points the engine's ContentStore at it. The test body then reads the clip directly
 * with ReadVideoClip and plays it through a VideoPlayer, and both must agree with the row's
 * status.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/content/content_store.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/media/video_clip.hpp"
#include "engine/media/video_player.hpp"
#include "support/scratch_dir.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const fs::path kShipped = fs::path(TROWEL_SOURCE_CONTENT_DIR) / "Video";

struct ClipCase {
    const char* name;
    bool sidecar;
    bool video;
    bool truncated;
    const char* sidecarText;  // replaces the shipped sidecar when set
    VideoClipInfo::Status status;
    const char* problem;  // part of the problem text
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

// A content folder holding a copy of the shipped splash clip, whole or damaged.
class VideoClipTest : public ::testing::TestWithParam<ClipCase> {
protected:
    VideoClipTest() {
        _dir = ScratchDirForTest("clip");
        fs::create_directories(_dir / "Video");
        const ClipCase& c = GetParam();
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // anything reads it. sidecarText has no effect unless sidecar is set.
        if (c.sidecar && c.sidecarText) std::ofstream(_dir / "Video" / "Splash.json") << c.sidecarText;
        if (c.sidecar && !c.sidecarText)
            fs::copy_file(kShipped / "Splash.json", _dir / "Video" / "Splash.json");
        if (c.video) fs::copy_file(kShipped / "Splash.mp4", _dir / "Video" / "Splash.mp4");
        // Cuts the last 1000 bytes off the copy while its sidecar stays as shipped, so the two
        // disagree about the size. The row must also set video, or there is no file to resize.
        if (c.truncated)
            fs::resize_file(_dir / "Video" / "Splash.mp4", fs::file_size(kShipped / "Splash.mp4") - 1000);
        // Has to come before Play, so that the player looks for Video/Splash in the scratch
        // folder.
        engine.GetSubsystem<ContentStore>().SetRoot(_dir);
    }
    ~VideoClipTest() override {
        // The error_code overload reports a failed removal without throwing, which would end the
        // program from a destructor.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    Engine engine;
    fs::path _dir;
};

TEST_P(VideoClipTest, SidecarAndFileDecideWhetherAndHowLongTheClipPlays) {
    const ClipCase& c = GetParam();
    const VideoClipInfo info = ReadVideoClip(_dir.string(), "Video/Splash");
    EXPECT_EQ(info.status, c.status);
    EXPECT_NE(info.problem.find(c.problem), std::string::npos) << info.problem;

    LogCapture log;
    auto& video = GameObject::Create("Splash").AddComponent<VideoPlayer>();
    video.clip = "Video/Splash";
    video.clipLength = 8.0f;
    int ends = 0;
    video.loopPointReached.Add([&](VideoPlayer&) { ++ends; });
    video.Play();
    // 240 steps of 1/60 s make 4 s: past the 3 s read from the file, so a found clip has ended,
    // but short of the authored 8 s, so a clip without files is still playing.
    for (int i = 0; i < 60 * 4; ++i) engine.Step(1.0f / 60);
    switch (c.status) {
        case VideoClipInfo::Status::Found:
            // Three seconds from the file, not the eight authored.
            EXPECT_FLOAT_EQ(video.clipLength, 3.0f);
            EXPECT_EQ(info.frames, 90);
            EXPECT_EQ(ends, 1);
            EXPECT_TRUE(log.lines().empty());
            break;
        case VideoClipInfo::Status::NotFound:
            EXPECT_FLOAT_EQ(video.clipLength, 8.0f);
            EXPECT_TRUE(video.isPlaying());
            break;
        case VideoClipInfo::Status::Damaged:
            // One warning naming the file; the player never plays, so nothing ends.
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
            EXPECT_NE(log.lines()[0].text.find(info.file), std::string::npos) << log.lines()[0].text;
            EXPECT_FALSE(video.isPlaying());
            EXPECT_EQ(ends, 0);
            break;
    }
}

using S = VideoClipInfo::Status;
INSTANTIATE_TEST_SUITE_P(
    Clips, VideoClipTest,
    ::testing::Values(ClipCase{"Whole", true, true, false, nullptr, S::Found, ""},
                      ClipCase{"NoFilesAtAll", false, false, false, nullptr, S::NotFound, ""},
                      ClipCase{"Truncated", true, true, true, nullptr, S::Damaged, "bytes, not"},
                      ClipCase{"VideoMissing", true, false, false, nullptr, S::Damaged, "missing"},
                      ClipCase{"SidecarNotJson", true, true, false, "{ length", S::Damaged, "cannot be read"},
                      ClipCase{"SidecarWithoutLength", true, true, false,
                               "{\"clip\": \"Splash.mp4\", \"length\": 0}", S::Damaged, "no length"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
