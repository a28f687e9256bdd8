#include "app/frontend/front_end.hpp"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/frontend/atlas_texture.hpp"
#include "app/frontend/audio_device.hpp"
#include "app/frontend/camera_matrices.hpp"
#include "app/frontend/debug_panel.hpp"
#include "app/frontend/feedback_overlay.hpp"
#include "app/frontend/gl.hpp"
#include "app/frontend/hud.hpp"
#include "app/frontend/joystick_input.hpp"
#include "app/frontend/key_mapping.hpp"
#include "app/frontend/pointer_input.hpp"
#include "app/frontend/scene_renderer.hpp"
#include "app/frontend/sdl_pointer.hpp"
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
#include "engine/media/drawables.hpp"
#include "engine/ui/virtual_joystick.hpp"

namespace app::frontend {
namespace {

using Clock = std::chrono::steady_clock;

#ifdef __EMSCRIPTEN__
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif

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
        ImGui_ImplOpenGL3_Init(window.gles() ? "#version 300 es" : "#version 330 core");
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
    const engine::Drawables* drawables = engine::Drawables::Current();
    if (!drawables) return;
    for (engine::VirtualJoystick* stick : drawables->joysticks.items()) stick->SetInput(direction);
}

engine::CameraPose CurrentPose() {
    const engine::Drawables* drawables = engine::Drawables::Current();
    if (!drawables) return FallbackPose();
    for (engine::CameraBrain* brain : drawables->cameraBrains.items())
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
        engine::Log::Info(std::string("Graphics: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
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

    // Frames drawn so far (with --speed K, one in K of the frames stepped).
    long long drawn() const { return _drawn; }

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
        // The scene, the world's signs and the answers all see the view framed for this window.
        const engine::CameraPose pose = FramePose(CurrentPose(), aspect);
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
        if (!splash)
            _feedback.DrawScreen(*ImGui::GetForegroundDrawList(), _imgui.font, screen, _hud.panelShown());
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
        if (kBrowser) return;  // the page's animation frames pace the loop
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

    // The mouse and each finger alike: presses go to the HUD first, then to the stick.
    void Point(const PointerEvent& p, engine::Vector2 screen, bool imguiMouse) {
        switch (p.kind) {
            case PointerEvent::Kind::Down: {
                if (imguiMouse || Hud::VideoPlaying()) return;
                const PointerTarget took =
                    _pointers.Down(p, screen, [&](engine::Vector2 at) { return _hud.Press(at, screen); });
                // Keep the drag's release even when it ends outside the window.
                if (took == PointerTarget::Stick && !p.pointer.finger) SDL_CaptureMouse(SDL_TRUE);
                return;
            }
            case PointerEvent::Kind::Move:
                _pointers.Move(p);
                return;
            case PointerEvent::Kind::Up: {
                const PointerTarget had = _pointers.Up(p);
                if (had == PointerTarget::Hud) _hud.Release(p.point, screen);
                if (had == PointerTarget::Stick && !p.pointer.finger) SDL_CaptureMouse(SDL_FALSE);
                return;
            }
        }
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
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                case SDL_MOUSEMOTION:
                case SDL_FINGERDOWN:
                case SDL_FINGERUP:
                case SDL_FINGERMOTION:
                    if (const std::optional<PointerEvent> p = PointerEventFrom(e, screen))
                        Point(*p, screen, imguiMouse);
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        _keys.ReleaseAll();
                        if (_pointers.stickOwner() && !_pointers.stickOwner()->finger)
                            SDL_CaptureMouse(SDL_FALSE);
                        _pointers.Cancel();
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
    SceneRenderer _scene{_window.gles()};
    Hud _hud;
    AtlasTexture _atlas;
    AudioDevice _audio;
    FeedbackOverlay _feedback;
    int _refused = 0;
    JoystickInput _stick;
    PointerRouter _pointers{_stick};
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

// One windowed run from its first frame to its last. Its frame is one call, made by the desktop
// loop or, in a browser, once per animation frame of the page.
class WindowSession {
public:
    WindowSession(GameRun& run, Window& window, Settings& settings, const SettingsFile* file)
        : _run(run), _window(window), _settings(settings), _file(file) {
        // The game logs every action: a player's console shows only problems, the data
        // directory keeps the whole log.
        const std::filesystem::path data = engine::Application::persistentDataPath();
        std::error_code ec;
        std::filesystem::create_directories(data, ec);
        engine::Log::SetLogFile((data / "trowel.log").string());
        if (!run.options().verbose) engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        _frames.emplace(window, run.options(), settings, file);
    }

    // The exit status when the run cannot begin.
    std::optional<int> Start() { return _run.Start(*_frames); }

    // Polls input, steps the run, draws and presents: with --speed K, K steps to the one drawn
    // frame. False once the run has ended.
    bool Frame() {
        const long long drawn = _frames->drawn();
        while (_frames->drawn() == drawn)
            if (!_run.Frame()) return false;
        return true;
    }

    // After the last frame, or with the status a refused start gave: closes the log, keeps the
    // window's place in the settings and writes the screenshot. The run's exit status.
    int Finish(std::optional<int> refused = std::nullopt) {
        int status = refused ? *refused : _run.Finish();
#ifdef TROWEL_HAS_SCREENSHOTS
        std::optional<Picture> shot;
        if (_frames->captured())
            shot = FromBottomUp(_frames->capturedWidth(), _frames->capturedHeight(), *_frames->captured());
#endif
        _frames.reset();
        engine::Log::SetConsoleLevel(engine::LogLevel::Info);
        engine::Log::SetLogFile("");
        // A size given for this run only is not the player's.
        if (!_run.options().windowWidth) {
            const Settings before = _settings;
            _window.ReadPlacement(_settings);
            if (_file && _settings != before) _file->Save(_settings);
        }
#ifdef TROWEL_HAS_SCREENSHOTS
        if (_run.options().screenshot) status = WriteScreenshot(*_run.options().screenshot, shot, status);
#endif
        return status;
    }

private:
    GameRun& _run;
    Window& _window;
    Settings& _settings;
    const SettingsFile* _file;
    std::optional<WindowFrames> _frames;
};

#ifdef __EMSCRIPTEN__
// One animation frame of the page; after the last the program exits with the run's status.
void BrowserFrame(void* session) {
    auto* s = static_cast<WindowSession*>(session);
    if (s->Frame()) return;
    const int status = s->Finish();
    delete s;
    emscripten_cancel_main_loop();
    emscripten_force_exit(status);
}
#endif

}  // namespace

int FrontEnd::Run(GameRun& run, Window& window, Settings& settings, const SettingsFile* file) {
    auto session = std::make_unique<WindowSession>(run, window, settings, file);
    if (const std::optional<int> refused = session->Start()) return session->Finish(refused);
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: this call does not come back (main's frame stays, and with it
    // the run and the window), and the session ends itself after its last frame.
    emscripten_set_main_loop_arg(BrowserFrame, session.release(), 0, true);
    return kExitOk;
#else
    while (session->Frame()) {
    }
    return session->Finish();
#endif
}

}  // namespace app::frontend
