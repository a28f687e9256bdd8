#pragma once

#include <memory>
#include <string>

#include "app/frontend/settings.hpp"
#include "engine/math/vector2.hpp"

struct SDL_Window;

namespace app::frontend {

// The game's SDL window with an OpenGL 3.3 core context, or an OpenGL ES 3.0 one (what a
// browser's WebGL2 offers, and what the browser build always has), current on this thread.
// One per process.
class Window {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    // Null when there is no display (neither DISPLAY nor WAYLAND_DISPLAY set, or SDL cannot
    // start video) or no usable context; `why` then says which.
    // The window takes its size, place, fullscreen and vsync from the player's settings.
    static std::unique_ptr<Window> Open(const Settings& settings, bool gles, std::string& why);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return _window; }
    void* context() const { return _context; }
    // Whether the context is OpenGL ES, whose shaders need their own version line.
    bool gles() const { return _gles; }
    // In window units, where mouse events and the UI live.
    engine::Vector2 size() const;
    // In pixels, for the GL viewport (larger on high-density screens).
    void DrawableSize(int& width, int& height) const;
    // Whether the swap waits for the display; otherwise the loop paces itself.
    bool vsync() const { return _vsync; }
    // Samples per pixel of the window's framebuffer: 4 where multisampling was granted, else 0.
    int samples() const { return _samples; }
    void Swap();

    void SetFullscreen(bool fullscreen);
    void SetVsync(bool vsync);
    // The size and place of the window as the player left it; a fullscreen window keeps the
    // windowed size and place it had before.
    void ReadPlacement(Settings& settings) const;

private:
    Window() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _vsync = false;
    bool _gles = false;
    int _samples = 0;
};

}  // namespace app::frontend
