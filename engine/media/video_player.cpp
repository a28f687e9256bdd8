/*
 * Runs a clip's clock from a few flags. Play reads the sidecar and starts the clock, LateUpdate
 * feeds it through Advance, and ReachEnd closes a run and raises loopPointReached. Once a decoder
 * drives the clock, LateUpdate leaves the time alone, and the end arrives through
 * DecoderReachedEnd. Pause, Stop and DecoderFailed end playing without raising the event.
 */
#include "engine/media/video_player.hpp"

#include <cmath>

#include "engine/content/content_store.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/media/drawables.hpp"
#include "engine/media/video_clip.hpp"

namespace engine {

bool VideoPlayer::Playable() const {
    return !clip.empty() && std::isfinite(clipLength) && clipLength > 0.0f;
}

void VideoPlayer::Play() {
    if (_playing) return;
    // Set before the resume branch, so LateUpdate skips the frame of a resume as well as that of a
    // fresh start.
    _playFrame = Time::frameCount();
    _playing = true;
    // A resume keeps the time, the file and the decoder's hold on the clock, and does not read the
    // sidecar again.
    if (_paused) {
        _paused = false;
        return;
    }
    _time = 0.0f;
    _decoderDriven = false;
    const VideoClipInfo info =
        ReadVideoClip(Engine::current().GetSubsystem<ContentStore>().root().string(), clip);
    _file = info.file;
    if (info.status == VideoClipInfo::Status::Damaged) {
        _playing = false;
        Log::Warning("Video \"" + info.file + "\" on " + name() + " cannot be played: " + info.problem +
                     "; it does not play");
        return;
    }
    if (info.status == VideoClipInfo::Status::Found) clipLength = info.length;
    // _playing stays true here: the next frame's LateUpdate has to reach Advance, which then
    // raises the end.
    _unplayable = !Playable();
    if (_unplayable) {
        if (clip.empty())
            Log::Warning("Video player " + name() + " has no clip; it ends at once");
        else
            Log::Warning("Video \"" + clip + "\" on " + name() + " cannot be played; it ends at once");
    }
}

void VideoPlayer::Pause() {
    if (!_playing) return;
    _playing = false;
    _paused = true;
}

void VideoPlayer::Stop() {
    _playing = false;
    _paused = false;
    _unplayable = false;
    _decoderDriven = false;
    _time = 0.0f;
}

void VideoPlayer::SetTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    // With a 10 second clip, 12 becomes 10, while -3 and NaN become 0. Without a playable length
    // there is no upper limit.
    _time = Playable() && seconds > clipLength ? clipLength : seconds;
}

void VideoPlayer::Start() {
    if (playOnAwake) Play();
}

void VideoPlayer::DecoderReachedEnd() {
    // An end reported while paused or stopped is dropped, so it raises nothing.
    if (_playing) ReachEnd();
}

void VideoPlayer::DecoderFailed() {
    Stop();
}

void VideoPlayer::LateUpdate() {
    if (!_playing || _decoderDriven || Time::frameCount() == _playFrame) return;
    Advance(Time::unscaledDeltaTime());
}

void VideoPlayer::OnDisable() {
    if (Drawables* drawables = Drawables::Current()) drawables->videoPlayers.Remove(*this);
    // Like the engines' player, a disabled player stops rather than pausing.
    Stop();
}

void VideoPlayer::Advance(float dt) {
    if (!_playing) return;
    // Playable is asked again because clip and clipLength are public and may change during
    // playback.
    if (_unplayable || !Playable()) {
        ReachEnd();
        return;
    }
    const float speed = std::isfinite(playbackSpeed) && playbackSpeed > 0.0f ? playbackSpeed : 0.0f;
    // Written as a negation so that a NaN dt is rejected too.
    if (!(dt > 0.0f) || speed == 0.0f) return;
    _time += dt * speed;
    if (_time < clipLength) return;
    if (!isLooping) {
        ReachEnd();
        return;
    }
    // At 3.5 of a 4 second clip, a step of 9 gives 12.5 and wraps to 0.5. The three wraps count as
    // one loop and raise one event.
    _time = std::fmod(_time, clipLength);
    ++_loops;
    loopPointReached.Raise(*this);
}

void VideoPlayer::ReachEnd() {
    // Stop before raising so a subscriber sees a finished player and may Play it again.
    _playing = false;
    _paused = false;
    _unplayable = false;
    // A finished clip rests at its end, whereas Stop rewinds to 0.
    _time = Playable() ? clipLength : 0.0f;
    ++_loops;
    loopPointReached.Raise(*this);
}

void VideoPlayer::OnEnable() {
    if (Drawables* drawables = Drawables::Current()) drawables->videoPlayers.Add(*this);
}

}  // namespace engine
