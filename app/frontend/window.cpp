/*
 * Opens the SDL window and its GL context, and takes both down again. Open checks for a display,
 * starts SDL's video, tries the window with and without multisampling, and hands it out only once
 * the context proves to be of the wanted kind and version. The remaining methods are thin calls on
 * that window, in window units or in drawable pixels. ReadPlacement carries size and position back
 * into the settings that Open reads.
 */
#include "app/frontend/window.hpp"

#include <SDL.h>
#include "app/frontend/gl.hpp"

#include <algorithm>
#include <cstdlib>

#include "app/frontend/gl.hpp"
#include "app/frontend/key_mapping.hpp"

namespace app::frontend {

// The sdl_key constants are written out apart from SDL's, so the compiler checks here that they
// agree. For digits and letters the two ends of the range are compared.
static_assert(sdl_key::kReturn == SDLK_RETURN && sdl_key::kEscape == SDLK_ESCAPE &&
              sdl_key::kSpace == SDLK_SPACE);
static_assert(sdl_key::k0 == SDLK_0 && sdl_key::k9 == SDLK_9 && sdl_key::kA == SDLK_a &&
              sdl_key::kZ == SDLK_z);
static_assert(sdl_key::kLeft == SDLK_LEFT && sdl_key::kRight == SDLK_RIGHT && sdl_key::kUp == SDLK_UP &&
              sdl_key::kDown == SDLK_DOWN);

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kAlwaysGles = true;
#else
constexpr bool kAlwaysGles = false;
#endif

// A variable that is set but empty counts as unset.
bool HasDisplayVariable() {
    if (kAlwaysGles) return true;  // the page's canvas is the display
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// The context's version as major * 10 + minor, 0 when none is current.
int ContextVersion() {
#ifdef __EMSCRIPTEN__
    return 30;
#else
    return epoxy_gl_version();
#endif
}

bool ContextIsGles() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return !epoxy_is_desktop_gl();
#endif
}

}  // namespace

// On failure it returns null and puts the reason in `why`.
std::unique_ptr<Window> Window::Open(const Settings& settings, bool gles, std::string& why) {
    gles = gles || kAlwaysGles;
    if (!HasDisplayVariable()) {
        why = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
        return nullptr;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display (") + SDL_GetError() + ")";
        return nullptr;
    }
    // From here on an early return runs the destructor, which also quits SDL. That is why the
    // object is made only after SDL_Init has succeeded.
    std::unique_ptr<Window> window(new Window());
    // Touches come as finger events, which drive the stick; the first finger also moves the
    // mouse (marked as the touch's), so Dear ImGui's panels answer taps.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before the loop below.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Without a stored position the window is centred, each axis on its own.
    const int x = settings.x ? *settings.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = settings.y ? *settings.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    // 4x multisampling smooths the edges where the display offers it; without, plain edges.
    for (const int samples : {4, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        // The framebuffer format is chosen along with the window, so each sample count gets a new
        // window rather than a second context on the old one.
        window->_window = SDL_CreateWindow("Trowel", x, y, settings.width, settings.height, flags);
        if (!window->_window) continue;
        window->_context = SDL_GL_CreateContext(window->_window);
        if (window->_context) {
            // The count that was asked for in the successful try, 4 or 0.
            window->_samples = samples;
            break;
        }
        SDL_DestroyWindow(window->_window);
        window->_window = nullptr;
    }
    if (!window->_window) {
        why = std::string("no window (") + SDL_GetError() + ")";
        return nullptr;
    }
    const char* wanted = gles ? "OpenGL ES 3.0" : "OpenGL 3.3";
    if (!window->_context) {
        why = std::string("no ") + wanted + " context (" + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->_window, window->_context);
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    window->SetVsync(settings.vsync);
    // libepoxy resolves the entry points from this context on first use.
    const int version = ContextVersion();
    window->_gles = ContextIsGles();
    // A driver may give another context than the one requested. Desktop GL 3.2 reads as 32 and is
    // refused against 33, while 4.6 reads as 46 and passes.
    if (window->_gles != gles || version < (gles ? 30 : 33)) {
        // The version is taken apart again for the message: 32 becomes "3.2".
        why = std::string("no ") + wanted + " (the context offers " +
              (window->_gles ? "OpenGL ES " : "OpenGL ") + std::to_string(version / 10) + "." +
              std::to_string(version % 10) + ")";
        return nullptr;
    }
    return window;
}

// The context goes before its window, and SDL itself last. The null checks cover a window that
// Open gave up on.
Window::~Window() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_Quit();
}

engine::Vector2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

void Window::Swap() {
    SDL_GL_SwapWindow(_window);
}

// The desktop variant covers the screen at its present resolution, without a change of display
// mode.
void Window::SetFullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::SetVsync(bool vsync) {
    // Records what was granted, not what was asked: SDL returns 0 only when the interval was
    // accepted. After a refusal the interval is set to 0, so vsync() tells the loop to pace
    // itself.
    _vsync = vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!_vsync) SDL_GL_SetSwapInterval(0);
}

void Window::ReadPlacement(Settings& settings) const {
    // Decided by the settings' flag, not by asking the window, so the caller must keep that flag
    // up to date.
    if (settings.fullscreen) return;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(_window, &w, &h);
    SDL_GetWindowPosition(_window, &x, &y);
    // Clamped so that the stored size stays within the limits the settings allow.
    settings.width = std::clamp(w, Settings::kMinSize, Settings::kMaxSize);
    settings.height = std::clamp(h, Settings::kMinSize, Settings::kMaxSize);
    settings.x = x;
    settings.y = y;
}

}  // namespace app::frontend
