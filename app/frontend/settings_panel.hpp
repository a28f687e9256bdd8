#pragma once

#include "app/frontend/settings.hpp"

namespace app::frontend {

// The panel Escape opens: window and sound settings, applied at once, and "Quit".
class SettingsPanel {
public:
    struct Result {
        bool changed = false;  // a setting moved: apply it and keep it
        bool quit = false;
    };

    bool isOpen() const { return _open; }
    void Toggle() { _open = !_open; }
    // Draws the panel (inside an ImGui frame) when it is open.
    Result Draw(Settings& settings);

private:
    bool _open = false;
};

}  // namespace app::frontend
