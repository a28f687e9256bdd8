/*
 * Checks that pictures survive a trip through a PNG file, that output paths are tested without
 * side effects, and that pictures can be compared by region and colour. A picture holds four bytes
 * per pixel with the top row first, and the tests index its bytes on that basis. The scratch
 * folder carries the process id, so test processes running side by side do not share it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/frontend/picture_check.hpp"
#include "app/frontend/png_file.hpp"

using namespace app::frontend;
namespace fs = std::filesystem;

namespace {

class PngFileTest : public ::testing::Test {
protected:
    PngFileTest() : dir(fs::temp_directory_path() / ("trowel-png-" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
    }
    ~PngFileTest() override {
        std::error_code ec;
        // The error_code form keeps a failed cleanup from throwing out of the destructor.
        fs::remove_all(dir, ec);
    }
    static Picture Flat(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        Picture p{w, h, {}};
        for (int i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, 255});
        return p;
    }
    fs::path dir;
};

TEST_F(PngFileTest, AWrittenPictureReadsBackTopRowFirst) {
    // Two rows as GL gives them, bottom first: red below, green above.
    const std::vector<uint8_t> bottomUp = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    const Picture picture = FromBottomUp(2, 2, bottomUp);
    const std::string path = (dir / "shot.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(path, picture, error)) << error;
    Picture back;
    ASSERT_TRUE(ReadPng(path, back, error)) << error;
    EXPECT_EQ(back.width, 2);
    EXPECT_EQ(back.height, 2);
    // A row is 2 pixels × 4 bytes, so byte 1 is the green of the first top pixel and byte 8 the
    // red of the first bottom one.
    EXPECT_EQ(back.rgba[1], 255);  // top row green
    EXPECT_EQ(back.rgba[8], 255);  // bottom row red
}

TEST_F(PngFileTest, UnwritablePathsAreNamedAndLeaveNothingBehind) {
    struct Case {
        std::string path;
        bool writable;
    };
    const Case cases[] = {
        {(dir / "new.png").string(), true},
        {dir.string(), false},
        {(dir / "no" / "such" / "folder.png").string(), false},
        {"", false},
    };
    for (const Case& c : cases) {
        const std::string problem = CheckWritable(c.path);
        EXPECT_EQ(problem.empty(), c.writable) << c.path << ": " << problem;
        // An empty path is left out because searching for an empty string succeeds in any message.
        if (!c.writable && !c.path.empty()) {
            EXPECT_NE(problem.find(c.path), std::string::npos) << problem;
        }
    }
    // Finding the path writable must not leave a file there.
    EXPECT_FALSE(fs::exists(dir / "new.png"));
}

TEST_F(PngFileTest, ABlankPictureIsToldFromADrawnOneAndRegionsCompare) {
    const Picture clear = Flat(40, 20, 30, 30, 30);
    EXPECT_TRUE(IsBlank(clear));
    Picture drawn = clear;
    // A box in the top left quarter.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) drawn.rgba[(y * 40 + x) * 4] = 250;
    // The box is 20 × 10 = 200 of 800 pixels, and only its red byte changed, from 30 to 250. The
    // opposite quarter is untouched, so its difference is exactly 0.
    EXPECT_FALSE(IsBlank(drawn));
    EXPECT_GT(RegionDifference(clear, drawn, {0, 0, 0.5f, 0.5f}), 50.0);
    EXPECT_EQ(RegionDifference(clear, drawn, {0.5f, 0.5f, 1, 1}), 0.0);
    // A quarter of it is the box's colour, give or take the tolerance.
    EXPECT_DOUBLE_EQ(ColourShare(drawn, {}, 252, 30, 30), 0.25);
    // The box's red is 250: 252 is 2 away and still counts, while 245 is 5 away and does not.
    EXPECT_DOUBLE_EQ(ColourShare(drawn, {}, 245, 30, 30), 0.0);
    EXPECT_DOUBLE_EQ(ColourShare(drawn, {0, 0, 0.5f, 0.5f}, 250, 30, 30), 1.0);
    EXPECT_DOUBLE_EQ(ColourShare(clear, {}, 30, 30, 30), 1.0);
}

}  // namespace
