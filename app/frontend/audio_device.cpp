/*
 * Plays short effects through an SDL output device whose audio thread pulls samples from the
 * mixer. Open loads the clips, opens the device and unpauses it last, so the clip list is complete
 * before Fill first runs. From then on the game thread and the audio thread share the mixer, and
 * Play and SetMuted change it only under the device lock.
 */
#include "app/frontend/audio_device.hpp"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/core/log.hpp"

namespace app::frontend {
namespace {

// The sound libraries SDL tries in turn print their own complaints on stderr when there is no
// device; the player gets one line from us instead.
class QuietStderr {
public:
    QuietStderr() {
        // Text already buffered is written out first, or it would end up in /dev/null.
        std::fflush(stderr);
        _saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        // The switch is made on the file descriptor, so it also covers C libraries that write to
        // stderr themselves. If either descriptor could not be had, stderr stays as it was.
        if (_saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (_saved < 0) return;
        std::fflush(stderr);
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved = -1;
};

}  // namespace

AudioDevice::~AudioDevice() {
    if (!_device) return;
    // Closing the device ends the callbacks, which must happen before the mixer they use is
    // destroyed.
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::Open(const std::filesystem::path& soundsDir, bool muted) {
    _mixer.SetMuted(muted);
    // Held in an optional so that stderr can be restored before a warning is logged, and not only
    // at the end of the function.
    std::optional<QuietStderr> quiet(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.reset();
        engine::Log::Warning(std::string("No audio device, playing silently: ") + SDL_GetError());
        return false;
    }
    std::error_code ec;
    int rate = 0;
    // With the error code passed in, a missing folder gives an empty loop instead of an exception,
    // and the device still opens.
    for (const auto& entry : std::filesystem::directory_iterator(soundsDir, ec)) {
        if (entry.path().extension() != ".wav") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        std::string error;
        auto clip = ParseWav(bytes, &error);
        if (!clip) {
            engine::Log::Warning("Sound " + entry.path().filename().string() + " not loaded: " + error);
            continue;
        }
        // The last clip loaded decides the rate the device is opened with.
        rate = clip->rate;
        _mixer.AddClip(entry.path().stem().string(), std::move(*clip));
    }
    SDL_AudioSpec want{};
    want.freq = rate > 0 ? rate : 22050;  // the effects share one rate; SDL converts for the device
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    // At 22050 Hz, 512 samples are about 23 ms of sound per callback.
    want.samples = 512;
    want.callback = &AudioDevice::Fill;
    want.userdata = this;
    SDL_AudioSpec got{};
    // The 0 allows no changes to the requested format, so Fill can count on 16-bit mono whatever
    // the hardware uses.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    quiet.reset();
    if (!_device) {
        engine::Log::Warning(std::string("No audio device, playing silently: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void AudioDevice::Fill(void* self, uint8_t* stream, int length) {
    auto& mixer = static_cast<AudioDevice*>(self)->_mixer;
    // SDL gives the length in bytes and the mixer takes samples: 1024 bytes are 512 samples.
    mixer.Mix({reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 2});
}

void AudioDevice::Play(const std::string& name) {
    if (!_device || name.empty()) return;
    SDL_LockAudioDevice(_device);
    _mixer.Play(name, _volume);
    SDL_UnlockAudioDevice(_device);
}

void AudioDevice::SetMuted(bool muted) {
    // Without a device there is no audio thread to lock out, but the muted state is still kept.
    if (_device) SDL_LockAudioDevice(_device);
    _mixer.SetMuted(muted);
    if (_device) SDL_UnlockAudioDevice(_device);
}

}  // namespace app::frontend
