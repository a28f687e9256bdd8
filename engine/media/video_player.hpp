#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/flow/event.hpp"

namespace engine {

// Plays a video clip of known length. The front end decodes and shows the frames; this model
// owns the clock, so a headless run ends its videos just like a windowed one.
//
// The clock runs on unscaled time: a splash or cut-scene video keeps playing when the game
// is paused with timeScale 0, as a video on screen does. Time advances in LateUpdate, so all
// Updates of a frame see the same playing state, and the frame in which Play is called does
// not count towards the clip.
class VideoPlayer : public Component {
public:
    std::string clip;  // content path of the clip; empty means none
    // Seconds. A clip with a sidecar (see video_clip) takes its length from there at Play;
    // one without keeps this authored length.
    float clipLength = 0.0f;
    bool playOnAwake = false;  // honoured at Start, once the content loader has set the fields
    bool isLooping = false;
    float playbackSpeed = 1.0f;

    // Raised once when a non-looping clip reaches its end (it then stops), or at every wrap
    // of a looping one.
    Event<VideoPlayer&> loopPointReached;

    // A clip that is missing or has no length cannot play; it ends on the next frame with a
    // warning rather than leaving a waiting scene stuck. A clip whose sidecar is there but
    // whose video is missing or damaged does not play at all (one warning naming the file):
    // nothing ends, so a loader falls back on its own time limit. Play while playing does
    // nothing.
    void Play();
    void Pause();
    // Stops and rewinds.
    void Stop();

    bool isPlaying() const { return _playing; }
    bool isPaused() const { return _paused; }
    float time() const { return _time; }
    // Seconds from the start; clamped to the clip.
    void SetTime(float seconds);
    int loopCount() const { return _loops; }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnEnable() override;

    // Advances the clip by dt seconds of playback (before playbackSpeed).
    void Advance(float dt);

    // The video file found for the clip at the last Play; empty when it has none.
    const std::string& file() const { return _file; }
    // A decoder showing the clip takes over its clock: the player no longer advances by
    // itself; the decoder sets the time and reports the end of the stream, or its failure
    // (which stops the player without an end, like a damaged file).
    void DriveFromDecoder() { _decoderDriven = true; }
    bool decoderDriven() const { return _decoderDriven; }
    void DecoderReachedEnd();
    void DecoderFailed();

private:
    bool Playable() const;
    void ReachEnd();

    float _time = 0.0f;
    bool _playing = false;
    bool _paused = false;
    bool _unplayable = false;  // the current Play found no clip; ends on the next frame
    int _playFrame = -1;
    int _loops = 0;
    std::string _file;
    bool _decoderDriven = false;
};

}  // namespace engine
