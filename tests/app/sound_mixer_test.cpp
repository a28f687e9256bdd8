/*
 * Checks the reading of WAV bytes into clips and the mixing of clips into 16-bit output. Wav
 * builds small files in memory, sound or deliberately wrong, for ParseWav to accept or refuse with
 * a message. The mixer tests add clips by name, start voices with Play and pull samples with Mix,
 * which also retires finished voices. The last test reads the effect files from the content
 * directory.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>

#include "app/frontend/sound_mixer.hpp"

using namespace app::frontend;

namespace {

// Samples are written as 16 bits whatever bits says: bits and format change only the header, which
// is enough for the refusal cases. Stereo samples alternate left and right.
std::vector<uint8_t> Wav(int channels, int bits, const std::vector<int16_t>& samples, int format = 1) {
    std::vector<uint8_t> b;
    // WAV numbers are little-endian, lowest byte first: 22050 is 0x5622 and becomes 22 56 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    u32(36 + 2 * static_cast<uint32_t>(samples.size()));
    tag("WAVE");
    tag("LIST");  // an unknown chunk of odd size, padded
    // The size says 3 but four bytes follow, since RIFF chunks are padded to an even length. A
    // reader that skipped only 3 would land on the zero and miss the format chunk.
    u32(3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    tag("fmt ");
    u32(16);
    u16(static_cast<uint16_t>(format));
    u16(static_cast<uint16_t>(channels));
    u32(22050);
    u32(22050 * 2 * channels);
    u16(static_cast<uint16_t>(2 * channels));
    u16(static_cast<uint16_t>(bits));
    tag("data");
    u32(2 * static_cast<uint32_t>(samples.size()));
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    return b;
}

TEST(SoundWav, ReadsMonoAndMixesStereoDown) {
    const auto mono = ParseWav(Wav(1, 16, {100, -200, 300}));
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->samples, (std::vector<int16_t>{100, -200, 300}));
    EXPECT_EQ(mono->rate, 22050);
    // Each left and right pair becomes its average: (100 + 300) / 2 = 200 and (-50 - 150) / 2 =
    // -100.
    const auto stereo = ParseWav(Wav(2, 16, {100, 300, -50, -150}));
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->samples, (std::vector<int16_t>{200, -100}));
}

TEST(SoundWav, RefusesWhatItCannotPlay) {
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> cut = Wav(1, 16, {1, 2, 3, 4});
    // Four samples take 8 bytes. Only 5 remain, while the data chunk still announces 8.
    cut.resize(cut.size() - 3);
    const Case cases[] = {
        {"empty", {}},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"8 bit", Wav(1, 8, {1, 2})},
        {"not PCM", Wav(1, 16, {1}, 3)},
        {"cut short", cut},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so a message from an earlier case cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(ParseWav(c.bytes, &error)) << c.label;
        EXPECT_FALSE(error.empty()) << c.label;
    }
}

TEST(SoundMixer, SumsVoicesClipsAndEndsThem) {
    SoundMixer mixer;
    mixer.AddClip("a", {{1000, 1000, 1000}, 22050});
    mixer.AddClip("loud", {{30000, 30000}, 22050});
    EXPECT_FALSE(mixer.Play("missing"));
    ASSERT_TRUE(mixer.Play("a"));
    ASSERT_TRUE(mixer.Play("loud"));
    std::array<int16_t, 4> out{};
    // The first two samples are 1000 + 30000 = 31000, then "a" plays on alone for one more, and
    // the fourth is silence because both clips have ended.
    mixer.Mix(out);
    EXPECT_EQ(out, (std::array<int16_t, 4>{31000, 31000, 1000, 0}));
    EXPECT_EQ(mixer.playing(), 0);
    ASSERT_TRUE(mixer.Play("loud"));
    // The same clip started twice makes two voices, whose sum of 60000 is past the 16-bit limit.
    ASSERT_TRUE(mixer.Play("loud"));
    mixer.Mix(out);
    EXPECT_EQ(out[0], 32767);  // clipped, not wrapped
}

TEST(SoundMixer, MutingSilencesAndRefusesAndOldestVoiceGivesWay) {
    SoundMixer mixer;
    mixer.AddClip("a", {std::vector<int16_t>(100, 10), 22050});
    // Play still succeeds for the three calls beyond the limit, and the count of voices stays at
    // MaxVoices.
    for (int i = 0; i < SoundMixer::MaxVoices + 3; ++i) ASSERT_TRUE(mixer.Play("a"));
    EXPECT_EQ(mixer.playing(), SoundMixer::MaxVoices);
    // Muting drops the playing voices at once, and Play returns false until it is lifted.
    mixer.SetMuted(true);
    EXPECT_EQ(mixer.playing(), 0);
    EXPECT_FALSE(mixer.Play("a"));
    mixer.SetMuted(false);
    EXPECT_TRUE(mixer.Play("a"));
}

TEST(SoundMixer, ShippedEffectsAreReadable) {
    for (const char* name : {"dig", "clean", "find", "trash", "money", "purchase", "refused", "exhibit",
                             "key", "level_complete"}) {
        std::ifstream in(std::string(TROWEL_SOURCE_CONTENT_DIR "/Sounds/") + name + ".wav", std::ios::binary);
        ASSERT_TRUE(in) << name;
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        std::string error;
        const auto clip = ParseWav(bytes, &error);
        ASSERT_TRUE(clip) << name << ": " << error;
        // At 22050 samples a second, 1000 samples last about 45 ms, so a nearly empty file fails
        // here.
        EXPECT_GT(clip->samples.size(), 1000u) << name;
        EXPECT_LT(clip->samples.size(), 22050u) << name;  // short: under a second
    }
}

}  // namespace
