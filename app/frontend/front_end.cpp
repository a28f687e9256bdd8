#include "app/frontend/front_end.hpp"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/frontend/atlas_texture.hpp"
#include "app/frontend/audio_device.hpp"
#include "app/frontend/camera_matrices.hpp"
#include "app/frontend/debug_panel.hpp"
#include "app/frontend/feedback_overlay.hpp"
#include "app/frontend/hud.hpp"
#include "app/frontend/joystick_input.hpp"
#include "app/frontend/key_mapping.hpp"
#include "app/frontend/scene_renderer.hpp"
#include "app/frontend/settings.hpp"
#include "app/frontend/settings_panel.hpp"
#include "app/frontend/window.hpp"
#ifdef TROWEL_HAS_SCREENSHOTS
#include "app/frontend/png_file.hpp"
#endif
#ifdef TROWEL_HAS_VIDEO
#include "app/frontend/splash_view.hpp"
#endif
#include "app/run/exit_status.hpp"
#include "app/run/game_run.hpp"
#include "engine/camera/camera_brain.hpp"
#include "engine/content/content_error.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/virtual_joystick.hpp"

namespace app::frontend {
namespace {

using Clock = std::chrono::steady_clock;

// Sound on and off; no developer key (1 to 5, M, U, L, P, Y, C) uses it.
constexpr SDL_Keycode kMuteKey = SDLK_n;

// Dear ImGui with its SDL and OpenGL 3 back ends, for as long as the window lives.
class ImGuiLayer {
public:
    explicit ImGuiLayer(Window& window) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // nothing of the layout is worth a file
        ImGui::StyleColorsDark();
        // A large outline font scales down cleanly for HUD text; ImGui's own is the fallback.
        const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::error_code ec;
        if (std::filesystem::exists(dejavu, ec)) font = io.Fonts->AddFontFromFileTTF(dejavu, 40.0f);
        if (!font) font = io.Fonts->AddFontDefault();
        ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.context());
        ImGui_ImplOpenGL3_Init("#version 330 core");
    }
    ~ImGuiLayer() {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    ImFont* font = nullptr;
};

// Keys the window pressed in the engine, released again when focus goes so none sticks.
class KeyForwarder {
public:
    void Down(const SDL_KeyboardEvent& e) {
        if (e.repeat) return;
        const engine::KeyCode key = MapSdlKey(e.keysym.sym);
        if (key == engine::KeyCode::None) return;
        engine::Input::PressKey(key);
        _held.insert(key);
    }
    void Up(const SDL_KeyboardEvent& e) {
        const engine::KeyCode key = MapSdlKey(e.keysym.sym);
        if (key == engine::KeyCode::None || !_held.erase(key)) return;
        engine::Input::ReleaseKey(key);
    }
    void ReleaseAll() {
        for (engine::KeyCode key : _held) engine::Input::ReleaseKey(key);
        _held.clear();
    }

private:
    std::set<engine::KeyCode> _held;
};

void FeedJoysticks(engine::Vector2 direction) {
    for (engine::VirtualJoystick* stick :
         engine::Engine::current().FindObjectsOfType<engine::VirtualJoystick>())
        stick->SetInput(direction);
}

engine::CameraPose CurrentPose() {
    for (engine::CameraBrain* brain : engine::Engine::current().FindObjectsOfType<engine::CameraBrain>())
        if (brain->isActiveAndEnabled() && brain->hasOutput()) return brain->outputPose();
    return FallbackPose();
}

// The window's frames: wall-clock steps, the events pumped before each and the scene, HUD
// and joystick drawn after it.
class WindowFrames : public FrameSource {
public:
    WindowFrames(Window& window, const Options& options, Settings& settings, const SettingsFile* file)
        : _window(window),
          _settings(settings),
          _settingsFile(file),
          _hud(_imgui.font),
          _frameLimit(options.frames ? *options.frames : -1),
          _secondsLimit(options.seconds ? *options.seconds : -1.0),
          _speed(std::max(1, options.speed)),
          _fixedStep(options.screenshot.has_value() || options.speed > 1),
          _autoplay(options.autoplay),
          _capture(options.screenshot.has_value()) {
        if (!_scene.error().empty())
            std::fprintf(stderr, "trowel: shaders failed: %s\n", _scene.error().c_str());
        engine::Log::Info(window.samples() > 0 ? "Multisampling: 4x" : "Multisampling: not offered");
        const std::filesystem::path content = engine::Application::contentDirectory();
        _atlas.Load(content / "Sprites" / "HudIcons");
        _hud.SetAtlas(&_atlas);
        // --mute silences this run only; the settings' choice is the player's.
        _audio.Open(content / "Sounds", options.mute || settings.mute);
        _audio.SetVolume(settings.volume);
        for (const KeyPress& press : options.presses)
            if (press.key == "F1") _panelToggles.push_back(press.frame);
    }

    // The last drawn frame's pixels when the run was asked for a screenshot.
    const std::optional<std::vector<uint8_t>>& captured() const { return _captured; }
    int capturedWidth() const { return _capturedWidth; }
    int capturedHeight() const { return _capturedHeight; }

    std::optional<float> NextFrame() override {
        if (_quit) return std::nullopt;
        if (_frameLimit >= 0 && _frames >= _frameLimit) return std::nullopt;
        if (_secondsLimit >= 0 &&
            std::chrono::duration<double>(Clock::now() - _wallStart).count() >= _secondsLimit)
            return std::nullopt;
        // With --speed K the window's input is read once per drawn frame, before its first
        // simulated frame.
        if (_frames % _speed == 0) {
            if (!PumpEvents()) return std::nullopt;
            const Uint8* held = SDL_GetKeyboardState(nullptr);
            _stick.SetKeys(held[SDL_SCANCODE_W] || held[SDL_SCANCODE_UP],
                           held[SDL_SCANCODE_S] || held[SDL_SCANCODE_DOWN],
                           held[SDL_SCANCODE_A] || held[SDL_SCANCODE_LEFT],
                           held[SDL_SCANCODE_D] || held[SDL_SCANCODE_RIGHT]);
        }
        for (long long frame : _panelToggles)
            if (frame == _frames) _debugPanel.Toggle();
        // The bot steers the joystick itself; the window's stick stays out of its way.
        if (!_autoplay) FeedJoysticks(Hud::VideoPlaying() ? engine::Vector2{} : _stick.direction());

        _now = Clock::now();
        _elapsed = std::chrono::duration<float>(_now - _last).count();
        _last = _now;
        // Screenshots and fast-forward take fixed steps, so what they show does not depend
        // on how fast this machine draws.
        _dt = _fixedStep ? kFixedStep : std::clamp(_elapsed, 0.0f, FrontEnd::kMaxFrameTime);
        ++_frames;
        _logicStart = Clock::now();
        return _dt;
    }

    void EndFrame() override {
        _feedback.Update(_dt, &_audio);
        for (; _refused < _hud.refusedPresses(); ++_refused) _feedback.Refused(&_audio);
        // A stalled frame is clamped for the game, but the real-time clock keeps up.
        if (!_fixedStep && _elapsed > _dt) engine::Time::AdvanceRealtime(_elapsed - _dt);
        _measuring.logic += Milliseconds(_logicStart);
        _stepped += _dt;
        const bool last = _frameLimit >= 0 && _frames >= _frameLimit;
        if (_frames % _speed != 0 && !last) return;
        Draw();
        _split.logic += _measuring.logic;
        _split.draw += _measuring.draw;
        _split.hud += _measuring.hud;
        _split.present += _measuring.present;
        ++_drawn;
        _times.Blend(_measuring);
        _measuring = {};
        Pace();
    }

    void PrintFigures(const RunFigures& figures) const override {
        std::fprintf(stdout, "Run: %lld frames in a window, %.2f game s, %.3f wall s, seed %u\n",
                     figures.frames, figures.gameSeconds, figures.wallSeconds, engine::Random::seed());
        if (_drawn > 0) {
            const double n = static_cast<double>(_drawn);
            std::fprintf(stdout, "Frame split (ms): logic %.2f, draw %.2f, HUD %.2f, present %.2f\n",
                         _split.logic / n, _split.draw / n, _split.hud / n, _split.present / n);
        }
#ifdef TROWEL_HAS_VIDEO
        if (_splash.framesShown() > 0)
            std::fprintf(stdout,
                         "Splash: %d video frames, %.2f ms to decode and upload each; %lld frames drawn in "
                         "%.3f s while it played (%.1f per second)\n",
                         _splash.framesShown(), _splash.meanFrameMs(), _splashDrawn, _splashSeconds,
                         _splashSeconds > 0 ? static_cast<double>(_splashDrawn) / _splashSeconds : 0.0);
#endif
    }

private:
    static constexpr float kFixedStep = 1.0f / 60;

    static double Milliseconds(Clock::time_point since) {
        return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
    }

    void Draw() {
        const auto drawStart = Clock::now();
        const bool splash = Hud::VideoPlaying();
        int width = 0, height = 0;
        _window.DrawableSize(width, height);
        const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
        const engine::CameraPose pose = CurrentPose();
        _scene.Draw(MakeCameraMatrices(pose, aspect), width, height);
        glFinish();  // software GL draws on its own threads: wait, so the split tells the truth
        _measuring.draw += Milliseconds(drawStart);

        const auto hudStart = Clock::now();
#ifdef TROWEL_HAS_VIDEO
        _splash.Update(_stepped);
#endif
        _stepped = 0;
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        const engine::Vector2 screen = _window.size();
        auto world = [&](ImDrawList& draw) { _feedback.DrawWorld(draw, _imgui.font, _atlas, pose, screen); };
#ifdef TROWEL_HAS_VIDEO
        _hud.Draw(screen, _stick, pose, world, _splash.showing());
#else
        _hud.Draw(screen, _stick, pose, world);
#endif
        if (!splash) _feedback.DrawScreen(*ImGui::GetForegroundDrawList(), _imgui.font, screen);
#ifdef TROWEL_HAS_VIDEO
        _splash.Draw(_window.size());
#endif
        _debugPanel.Draw(_window.size(), _times);
        const SettingsPanel::Result asked = _panel.Draw(_settings);
        if (asked.changed) ApplySettings();
        if (asked.quit) _quit = true;
        _measuring.hud += Milliseconds(hudStart);

        const auto presentStart = Clock::now();
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glFinish();
        // Every drawn frame: a run that ends before its frame count (the bot finished the game)
        // still leaves its last picture.
        if (_capture) Capture(width, height);
        _window.Swap();
        _measuring.present += Milliseconds(presentStart);
        if (splash) {
            ++_splashDrawn;
            _splashSeconds += std::chrono::duration<double>(Clock::now() - drawStart).count();
        }
    }

    void Capture(int width, int height) {
        if (width <= 0 || height <= 0) return;
        const size_t bytes = static_cast<size_t>(width) * height * 4;
        if (!_captured || _captured->size() != bytes) _captured.emplace(bytes);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, _captured->data());
        _capturedWidth = width;
        _capturedHeight = height;
    }

    void Pace() {
        if (_capture) return;  // a screenshot run draws as fast as it can
        if (_window.vsync() && !_fixedStep) return;
        // No vsync (some software drivers), or fast-forward: pace the drawn frames to the
        // game's frame rate ourselves.
        const int rate = engine::Time::targetFrameRate() > 0 ? engine::Time::targetFrameRate()
                                                             : FrontEnd::kDefaultFrameRate;
        const auto next = _lastDrawn + std::chrono::duration<double>(1.0 / rate);
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
        if (wait.count() > 0) SDL_Delay(static_cast<Uint32>(wait.count()));
        _lastDrawn = Clock::now();
    }

    void ApplySettings() {
        _window.SetFullscreen(_settings.fullscreen);
        _window.SetVsync(_settings.vsync);
        _audio.SetMuted(_settings.mute);
        _audio.SetVolume(_settings.volume);
        if (_settingsFile) _settingsFile->Save(_settings);
    }

    // Window keys: the settings panel and fullscreen. True when the key was the window's.
    bool WindowKey(const SDL_KeyboardEvent& e) {
        if (e.keysym.sym == SDLK_ESCAPE) {
            if (!e.repeat) _panel.Toggle();
            return true;
        }
        if (e.keysym.sym == SDLK_F11) {
            if (e.repeat) return true;
            _window.ReadPlacement(_settings);
            _settings.fullscreen = !_settings.fullscreen;
            ApplySettings();
            return true;
        }
        if (e.keysym.sym == kMuteKey) {
            if (e.repeat) return true;
            _settings.mute = !_audio.muted();
            ApplySettings();
            engine::Log::Info(_settings.mute ? "Sound off" : "Sound on");
            return true;
        }
        return false;
    }

    // False once the window is closed.
    bool PumpEvents() {
        const engine::Vector2 screen = _window.size();
        bool open = true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            const bool imguiMouse = ImGui::GetIO().WantCaptureMouse;
            switch (e.type) {
                case SDL_QUIT:
                    open = false;
                    break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_F1) {
                        if (!e.key.repeat) _debugPanel.Toggle();
                        break;
                    }
                    if (!WindowKey(e.key)) _keys.Down(e.key);
                    break;
                case SDL_KEYUP:
                    _keys.Up(e.key);
                    break;
                case SDL_MOUSEBUTTONDOWN: {
                    if (e.button.button != SDL_BUTTON_LEFT || imguiMouse || Hud::VideoPlaying()) break;
                    const engine::Vector2 point{static_cast<float>(e.button.x),
                                                static_cast<float>(e.button.y)};
                    if (_hud.Press(point, screen)) break;
                    // Keep the drag's release even when it ends outside the window.
                    if (_stick.Press(point, screen)) SDL_CaptureMouse(SDL_TRUE);
                    break;
                }
                case SDL_MOUSEMOTION:
                    _stick.Move({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button != SDL_BUTTON_LEFT) break;
                    _hud.Release({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, screen);
                    if (_stick.dragging()) SDL_CaptureMouse(SDL_FALSE);
                    _stick.Release();
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        _keys.ReleaseAll();
                        _stick.Release();
                    }
                    break;
                default:
                    break;
            }
        }
        return open;
    }

    Window& _window;
    Settings& _settings;
    const SettingsFile* _settingsFile;
    SettingsPanel _panel;
    bool _quit = false;
    ImGuiLayer _imgui{_window};
    SceneRenderer _scene;
    Hud _hud;
    AtlasTexture _atlas;
    AudioDevice _audio;
    FeedbackOverlay _feedback;
    int _refused = 0;
    JoystickInput _stick;
    KeyForwarder _keys;
    const long long _frameLimit;
    const double _secondsLimit;
    long long _frames = 0;
    Clock::time_point _wallStart = Clock::now();
    Clock::time_point _last = _wallStart;
    Clock::time_point _now = _wallStart;
    float _elapsed = 0;
    float _dt = 0;
    FrameTimes _split;  // milliseconds over the run's drawn frames
    long long _drawn = 0;
    const int _speed;
    const bool _fixedStep;
    const bool _autoplay;
    const bool _capture;
    std::vector<long long> _panelToggles;
    DebugPanel _debugPanel;
    FrameTimes _times;
    FrameTimes _measuring;
    Clock::time_point _logicStart = _wallStart;
    Clock::time_point _lastDrawn = _wallStart;
    double _stepped = 0;  // game seconds stepped since the last drawn frame
#ifdef TROWEL_HAS_VIDEO
    SplashView _splash;
#endif
    long long _splashDrawn = 0;
    double _splashSeconds = 0;
    std::optional<std::vector<uint8_t>> _captured;
    int _capturedWidth = 0;
    int _capturedHeight = 0;
};

#ifdef TROWEL_HAS_SCREENSHOTS
// The run's status, or a failure when the picture is missing or cannot be written.
int WriteScreenshot(const std::string& path, const std::optional<Picture>& shot, int status) {
    const int failed = status == kExitOk ? kExitFailure : status;
    if (!shot) {
        std::fprintf(stderr,
                     "trowel: --screenshot: the run ended before a frame was drawn; nothing written to %s\n",
                     path.c_str());
        return failed;
    }
    std::string error;
    if (!WritePng(path, *shot, error)) {
        std::fprintf(stderr, "trowel: --screenshot: %s\n", error.c_str());
        return failed;
    }
    std::fprintf(stdout, "Screenshot: %s (%d x %d)\n", path.c_str(), shot->width, shot->height);
    return status;
}
#endif

}  // namespace

int FrontEnd::Run(GameRun& run, Window& window, Settings& settings, const SettingsFile* file) {
    // The game logs every action: a player's console shows only problems, the data directory
    // keeps the whole log.
    const std::filesystem::path data = engine::Application::persistentDataPath();
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    engine::Log::SetLogFile((data / "trowel.log").string());
    if (!run.options().verbose) engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    int status = 0;
#ifdef TROWEL_HAS_SCREENSHOTS
    std::optional<Picture> shot;
#endif
    {
        WindowFrames frames(window, run.options(), settings, file);
        status = run.Run(frames);
#ifdef TROWEL_HAS_SCREENSHOTS
        if (frames.captured())
            shot = FromBottomUp(frames.capturedWidth(), frames.capturedHeight(), *frames.captured());
#endif
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
    engine::Log::SetLogFile("");
    const Settings before = settings;
    window.ReadPlacement(settings);
    if (file && settings != before) file->Save(settings);
#ifdef TROWEL_HAS_SCREENSHOTS
    if (run.options().screenshot) status = WriteScreenshot(*run.options().screenshot, shot, status);
#endif
    return status;
}

}  // namespace app::frontend
