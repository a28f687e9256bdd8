#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/frontend/sound_mixer.hpp"

namespace app::frontend {

// The effects played through SDL's audio: every WAV of a folder loaded by name, mixed on SDL's
// audio thread. Without an audio device the game plays silently after one log line.
class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output and loads `soundsDir`/*.wav; false (after its log line) when
    // there is no device. `muted` starts it silent.
    bool Open(const std::filesystem::path& soundsDir, bool muted);
    void Play(const std::string& name);
    void SetMuted(bool muted);
    bool muted() const { return _mixer.muted(); }
    // 0 to 1, applied to effects started from now on.
    void SetVolume(float volume) { _volume = volume < 0 ? 0 : (volume > 1 ? 1 : volume); }
    bool open() const { return _device != 0; }

private:
    static void Fill(void* self, uint8_t* stream, int length);

    SoundMixer _mixer;
    uint32_t _device = 0;
    float _volume = 0.8f;
};

}  // namespace app::frontend
