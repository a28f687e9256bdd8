/*
 * Turns WAV bytes into mono clips and sums the playing ones into an output buffer. ParseWav yields
 * a SoundClip, AddClip stores it by name, Play starts a voice on it, and each Mix call moves the
 * voices on by up to the buffer's length. Voices point into the clip map rather than copy samples,
 * so a clip must not be replaced while a voice plays it.
 */
#include "app/frontend/sound_mixer.hpp"

#include <algorithm>
#include <cstring>

namespace app::frontend {
namespace {

// Little-endian; the caller checks that four bytes remain. Widening before the shift keeps a high
// top byte out of int's sign bit.
uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t ReadU16(std::span<const uint8_t> b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

std::optional<SoundClip> Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

}  // namespace

std::optional<SoundClip> ParseWav(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF WAVE file");
    int channels = 0, bits = 0, rate = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = ReadU32(bytes, at + 4);
        const size_t body = at + 8;
        // The subtraction cannot wrap, since the loop has checked that `body` is within the file.
        if (size > bytes.size() - body) return Fail(error, "a chunk runs past the end of the file");
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
            if (size < 16) return Fail(error, "format chunk too short");
            if (ReadU16(bytes, body) != 1) return Fail(error, "not PCM");
            channels = ReadU16(bytes, body + 2);
            rate = static_cast<int>(ReadU32(bytes, body + 4));
            bits = ReadU16(bytes, body + 14);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            // A data chunk ahead of the format chunk fails here too, as `bits` is still 0.
            if (bits != 16 || (channels != 1 && channels != 2) || rate <= 0)
                return Fail(error, "only 16-bit mono or stereo PCM is read");
            SoundClip clip;
            clip.rate = rate;
            // Drops an incomplete last frame: 10 stereo bytes give 2 frames.
            const size_t frames = size / (2 * static_cast<size_t>(channels));
            clip.samples.reserve(frames);
            for (size_t f = 0; f < frames; ++f) {
                int sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += static_cast<int16_t>(ReadU16(bytes, body + (f * channels + c) * 2));
                // The average stays within 16 bits: 30000 and -10000 give 10000.
                clip.samples.push_back(static_cast<int16_t>(sum / channels));
            }
            return clip;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return Fail(error, "no data chunk");
}

void SoundMixer::AddClip(const std::string& name, SoundClip clip) {
    _voices.clear();  // a voice may point at the clip being replaced
    _clips[name] = std::move(clip);
}

bool SoundMixer::Play(const std::string& name, float volume) {
    if (_muted) return false;
    const auto it = _clips.find(name);
    if (it == _clips.end()) return false;
    if (static_cast<int>(_voices.size()) >= MaxVoices) _voices.erase(_voices.begin());
    _voices.push_back({&it->second, 0, volume});
    return true;
}

void SoundMixer::SetMuted(bool muted) {
    _muted = muted;
    // The voices are dropped, not paused, so unmuting does not resume them.
    if (muted) _voices.clear();
}

void SoundMixer::Mix(std::span<int16_t> out) {
    for (size_t i = 0; i < out.size(); ++i) {
        float sum = 0;
        for (Voice& v : _voices)
            if (v.position < v.clip->samples.size()) sum += v.clip->samples[v.position++] * v.volume;
        // Two voices at 30000 sum to 60000 and are held at 32767; an unclamped cast would be
        // undefined.
        out[i] = static_cast<int16_t>(std::clamp(sum, -32768.0f, 32767.0f));
    }
    std::erase_if(_voices, [](const Voice& v) { return v.position >= v.clip->samples.size(); });
}

}  // namespace app::frontend
