#include "app/frontend/front_end.hpp"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>

#include "app/frontend/atlas_texture.hpp"
#include "app/frontend/audio_device.hpp"
#include "app/frontend/camera_matrices.hpp"
#include "app/frontend/feedback_overlay.hpp"
#include "app/frontend/gl_api.hpp"
#include "app/frontend/hud.hpp"
#include "app/frontend/joystick_input.hpp"
#include "app/frontend/key_mapping.hpp"
#include "app/frontend/scene_renderer.hpp"
#include "app/frontend/window.hpp"
#include "app/runner/headless_runner.hpp"
#include "engine/camera/camera_brain.hpp"
#include "engine/content/content_error.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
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

}  // namespace

int FrontEnd::Run(Window& window) {
    ImGuiLayer imgui(window);
    SceneRenderer scene;
    if (!scene.error().empty()) std::fprintf(stderr, "trowel: shaders failed: %s\n", scene.error().c_str());
    Hud hud(imgui.font);
    AtlasTexture atlas;
    const std::filesystem::path content = engine::Application::contentDirectory();
    atlas.Load(content / "Sprites" / "HudIcons");
    hud.SetAtlas(&atlas);
    AudioDevice audio;
    audio.Open(content / "Sounds", false);
    FeedbackOverlay feedback;
    int refused = 0;
    JoystickInput stick;
    KeyForwarder keys;

    const long long frameLimit = _options.frames ? *_options.frames : -1;
    const double secondsLimit = _options.seconds ? *_options.seconds : -1.0;
    const auto wallStart = Clock::now();
    auto last = wallStart;
    long long frames = 0;
    double simulated = 0;
    struct {
        double logic = 0, draw = 0, hud = 0, present = 0;  // milliseconds over the run
    } split;
    int status = kExitOk;
    engine::Application::ResetQuit();
    try {
        engine::Engine engine;
        engine.GetSubsystem<engine::SceneManagerSystem>().LoadNow(_options.scene,
                                                                  engine::LoadSceneMode::Single);
        bool open = true;
        while (open && !engine::Application::isQuitRequested()) {
            if (frameLimit >= 0 && frames >= frameLimit) break;
            if (secondsLimit >= 0 &&
                std::chrono::duration<double>(Clock::now() - wallStart).count() >= secondsLimit)
                break;
            const engine::Vector2 screen = window.size();
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                ImGui_ImplSDL2_ProcessEvent(&e);
                const bool imguiMouse = ImGui::GetIO().WantCaptureMouse;
                switch (e.type) {
                    case SDL_QUIT:
                        open = false;
                        break;
                    case SDL_KEYDOWN:
                        if (e.key.keysym.sym == kMuteKey && !e.key.repeat) {
                            engine::Log::Info(audio.ToggleMute() ? "Sound off" : "Sound on");
                            break;
                        }
                        keys.Down(e.key);
                        break;
                    case SDL_KEYUP:
                        keys.Up(e.key);
                        break;
                    case SDL_MOUSEBUTTONDOWN: {
                        if (e.button.button != SDL_BUTTON_LEFT || imguiMouse || Hud::VideoPlaying()) break;
                        const engine::Vector2 point{static_cast<float>(e.button.x),
                                                    static_cast<float>(e.button.y)};
                        if (hud.Press(point, screen)) break;
                        // Keep the drag's release even when it ends outside the window.
                        if (stick.Press(point, screen)) SDL_CaptureMouse(SDL_TRUE);
                        break;
                    }
                    case SDL_MOUSEMOTION:
                        stick.Move({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (e.button.button != SDL_BUTTON_LEFT) break;
                        hud.Release({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, screen);
                        if (stick.dragging()) SDL_CaptureMouse(SDL_FALSE);
                        stick.Release();
                        break;
                    case SDL_WINDOWEVENT:
                        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                            keys.ReleaseAll();
                            stick.Release();
                        }
                        break;
                    default:
                        break;
                }
            }
            const Uint8* held = SDL_GetKeyboardState(nullptr);
            stick.SetKeys(held[SDL_SCANCODE_W] || held[SDL_SCANCODE_UP],
                          held[SDL_SCANCODE_S] || held[SDL_SCANCODE_DOWN],
                          held[SDL_SCANCODE_A] || held[SDL_SCANCODE_LEFT],
                          held[SDL_SCANCODE_D] || held[SDL_SCANCODE_RIGHT]);
            FeedJoysticks(Hud::VideoPlaying() ? engine::Vector2{} : stick.direction());

            const auto now = Clock::now();
            const float elapsed = std::chrono::duration<float>(now - last).count();
            last = now;
            const float dt = std::clamp(elapsed, 0.0f, kMaxFrameTime);
            auto mark = Clock::now();
            auto lap = [&mark](double& into) {
                const auto t = Clock::now();
                into += std::chrono::duration<double, std::milli>(t - mark).count();
                mark = t;
            };
            engine.Step(dt);
            // A stalled frame is clamped for the game, but the real-time clock keeps up.
            if (elapsed > dt) engine::Time::AdvanceRealtime(elapsed - dt);
            simulated += dt;
            ++frames;
            feedback.Update(dt, &audio);
            for (; refused < hud.refusedPresses(); ++refused) feedback.Refused(&audio);
            lap(split.logic);

            int width = 0, height = 0;
            window.DrawableSize(width, height);
            const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
            const engine::CameraPose pose = CurrentPose();
            scene.Draw(MakeCameraMatrices(pose, aspect), width, height);
            glFinish();  // software GL draws on its own threads: wait, so the split tells the truth
            lap(split.draw);
            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplSDL2_NewFrame();
            ImGui::NewFrame();
            hud.Draw(screen, stick, pose,
                     [&](ImDrawList& draw) { feedback.Draw(draw, imgui.font, atlas, pose, screen); });
            ImGui::Render();
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
            glFinish();
            lap(split.hud);
            window.Swap();
            lap(split.present);

            if (!window.vsync()) {
                // No vsync (some software drivers): pace to the game's frame rate ourselves.
                const int rate =
                    engine::Time::targetFrameRate() > 0 ? engine::Time::targetFrameRate() : kDefaultFrameRate;
                const auto next = now + std::chrono::duration<double>(1.0 / rate);
                const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
                if (wait.count() > 0) SDL_Delay(static_cast<Uint32>(wait.count()));
            }
        }
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "trowel: bad content: %s\n", e.what());
        status = kExitBadContent;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trowel: %s\n", e.what());
        status = kExitFailure;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    std::fprintf(stdout, "Run: %lld frames in a window, %.2f game s, %.3f wall s\n", frames, simulated, wall);
    if (frames > 0) {
        const double n = static_cast<double>(frames);
        std::fprintf(stdout, "Frame split (ms): logic %.2f, draw %.2f, HUD %.2f, present %.2f\n",
                     split.logic / n, split.draw / n, split.hud / n, split.present / n);
    }
    std::fflush(stdout);
    return status;
}

}  // namespace app::frontend
