#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace app::frontend {

// A decoded effect: mono 16-bit samples at `rate` per second.
struct SoundClip {
    std::vector<int16_t> samples;
    int rate = 22050;
};

// Reads a RIFF WAVE file of 16-bit PCM, mono or stereo (stereo is mixed down). Anything else,
// or a file cut short, gives nullopt and says why in `error`.
std::optional<SoundClip> ParseWav(std::span<const uint8_t> bytes, std::string* error = nullptr);

// Mixes the effects that play into one mono stream. Not thread-safe: the audio device locks
// around it.
class SoundMixer {
public:
    static constexpr int MaxVoices = 8;

    void AddClip(const std::string& name, SoundClip clip);
    bool HasClip(const std::string& name) const { return _clips.count(name) > 0; }
    // Starts `name` from its beginning; false when it is unknown or the mixer is muted. With
    // every voice busy the oldest one gives way.
    bool Play(const std::string& name, float volume = 1.0f);
    void SetMuted(bool muted);
    bool muted() const { return _muted; }
    int playing() const { return static_cast<int>(_voices.size()); }

    // Fills `out` with the sum of the playing voices, clipped to 16 bits; finished voices end.
    void Mix(std::span<int16_t> out);

private:
    struct Voice {
        const SoundClip* clip;
        size_t position;
        float volume;
    };
    std::map<std::string, SoundClip> _clips;
    std::vector<Voice> _voices;
    bool _muted = false;
};

}  // namespace app::frontend
