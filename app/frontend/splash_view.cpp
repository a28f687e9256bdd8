/*
 * Plays the current video on screen: Update finds the playing VideoPlayer, advances a decoder to
 * the view's own clock and uploads a new frame, and Draw then shows the texture fitted to the
 * screen. The player's speed feeds that clock, and the resulting time, end or failure is passed
 * back to it. Reset forgets the video but keeps the texture for the next one. The GL context must
 * be current for uploads and, once a texture exists, in the destructor.
 */
#include "app/frontend/splash_view.hpp"

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "app/frontend/gl.hpp"
#include "engine/core/log.hpp"
#include "engine/media/drawables.hpp"

namespace app::frontend {
namespace {

engine::VideoPlayer* PlayingVideo() {
    const engine::Drawables* drawables = engine::Drawables::Current();
    return drawables ? drawables->PlayingVideo() : nullptr;
}

}  // namespace

SplashView::~SplashView() {
    if (_texture) glDeleteTextures(1, &_texture);
}

void SplashView::Reset() {
    _player = {};
    _decoder.reset();
    _hasFrame = false;
    _time = 0;
}

void SplashView::Start(engine::VideoPlayer& player) {
    Reset();
    // Remembered before the early return, so a player without a file is not started again every
    // frame.
    _player = engine::Ref<engine::VideoPlayer>(player);
    if (player.file().empty()) return;  // a clip known by length only: the title card
    std::string error;
    _decoder = VideoDecoder::Open(player.file(), error);
    if (!_decoder) {
        Fail(error);
        return;
    }
    player.DriveFromDecoder();
    player.clipLength = static_cast<float>(_decoder->length());
}

void SplashView::Fail(const std::string& why) {
    // Logged before Reset, which destroys the decoder that may own the string behind `why`.
    engine::Log::Warning("Video " + why + "; it does not play");
    // Fetched first because Reset empties _player.
    engine::VideoPlayer* player = _player.get();
    Reset();
    if (player) player->DecoderFailed();
}

void SplashView::Update(double seconds) {
    engine::VideoPlayer* playing = PlayingVideo();
    if (!playing) {
        Reset();
        return;
    }
    // Also reopens the file when the same player is no longer decoder-driven, which restarts it
    // from time zero.
    if (playing != _player.get() || (_decoder && !playing->decoderDriven())) Start(*playing);
    if (!_decoder) return;

    // A negative or non-finite speed counts as 0, which holds the clock.
    const float speed = std::isfinite(playing->playbackSpeed) ? std::max(0.0f, playing->playbackSpeed) : 0.0f;
    // The clock waits at 0 until a first frame is up, so time spent opening the file skips none of
    // the clip.
    if (_hasFrame) _time += seconds * speed;
    const auto started = std::chrono::steady_clock::now();
    const VideoDecoder::Step step = _decoder->AdvanceTo(_time);
    if (step == VideoDecoder::Step::Error) {
        Fail(_decoder->error());
        return;
    }
    if (step == VideoDecoder::Step::Frame) {
        Upload();
        _frameMsTotal +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        ++_framesShown;
    }
    playing->SetTime(static_cast<float>(std::min(_time, _decoder->length())));
    if (step == VideoDecoder::Step::End) playing->DecoderReachedEnd();
}

void SplashView::Upload() {
    const int width = _decoder->width();
    const int height = _decoder->height();
    if (!_texture) {
        glGenTextures(1, &_texture);
        glBindTexture(GL_TEXTURE_2D, _texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Storage is allocated only when the size changes; frames of the same size overwrite it in
    // place.
    if (width != _textureWidth || height != _textureHeight) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     _decoder->rgba().data());
        _textureWidth = width;
        _textureHeight = height;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                        _decoder->rgba().data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    _hasFrame = true;
}

void SplashView::Draw(engine::Vector2 screen) {
    if (!showing()) return;
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    // The smaller ratio fits the whole frame: 1920x1080 on 1280x1024 scales by 2/3 to 1280x720,
    // 152 pixels from the top.
    const float scale = std::min(screen.x / _textureWidth, screen.y / _textureHeight);
    const float w = _textureWidth * scale, h = _textureHeight * scale;
    const ImVec2 min{(screen.x - w) / 2, (screen.y - h) / 2};
    // Black bars only where the clip's shape leaves some: each full-screen layer costs a
    // software renderer dearly.
    if (w < screen.x - 0.5f || h < screen.y - 0.5f)
        draw.AddRectFilled({0, 0}, {screen.x, screen.y}, IM_COL32(0, 0, 0, 255));
    draw.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(_texture)), min,
                  {min.x + w, min.y + h});
}

}  // namespace app::frontend
