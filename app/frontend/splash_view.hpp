#pragma once

#include <memory>

#include "app/frontend/video_decoder.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "engine/media/video_player.hpp"

namespace app::frontend {

// Shows the video a VideoPlayer plays: opens its file with the decoder when it starts, takes
// over the player's clock (the clip's length and time come from the file), uploads each new
// frame to a GL texture, and tells the player when the stream ends. A file that cannot be
// decoded gets one warning and stops the player without an end, so the boot loader's forced
// switch takes over. A player with no file keeps the HUD's title card.
class SplashView {
public:
    SplashView() = default;
    ~SplashView();
    SplashView(const SplashView&) = delete;
    SplashView& operator=(const SplashView&) = delete;

    // After the frame's Engine::Step calls; `seconds` of unscaled time they covered.
    void Update(double seconds);
    // Over everything, letterboxed on black; nothing when no frame is up.
    void Draw(engine::Vector2 screenSize);

    // Whether Draw covers the screen with a frame of the video.
    bool showing() const { return _decoder && _hasFrame && _textureWidth > 0 && _textureHeight > 0; }

    // For the run's report: frames uploaded and the mean time to decode and upload one.
    int framesShown() const { return _framesShown; }
    double meanFrameMs() const { return _framesShown ? _frameMsTotal / _framesShown : 0; }

private:
    void Start(engine::VideoPlayer& player);
    void Fail(const std::string& why);
    void Upload();
    void Reset();

    engine::Ref<engine::VideoPlayer> _player;
    std::unique_ptr<VideoDecoder> _decoder;
    unsigned _texture = 0;
    int _textureWidth = 0;
    int _textureHeight = 0;
    bool _hasFrame = false;
    double _time = 0;
    int _framesShown = 0;
    double _frameMsTotal = 0;
};

}  // namespace app::frontend
