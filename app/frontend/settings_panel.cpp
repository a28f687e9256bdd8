/*
 * Builds the settings window anew each frame, editing the caller's Settings in place and reporting
 * changes and the quit request through the returned Result.
 */
#include "app/frontend/settings_panel.hpp"

#include <imgui.h>

namespace app::frontend {

SettingsPanel::Result SettingsPanel::Draw(Settings& settings) {
    Result result;
    if (!_open) return result;
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowBgAlpha(0.92f);
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings;
    // A false Begin still needs its End, or ImGui's window stack is left unbalanced.
    if (!ImGui::Begin("Settings", &_open, flags)) {
        ImGui::End();
        return result;
    }
    ImGui::SetWindowFontScale(0.55f);
    // `|=` does not short-circuit, so the later widgets are still drawn in the frame where an
    // earlier one changes.
    result.changed |= ImGui::Checkbox("Fullscreen (F11)", &settings.fullscreen);
    result.changed |= ImGui::Checkbox("Vertical sync", &settings.vsync);
    result.changed |= ImGui::SliderFloat("Volume", &settings.volume, 0.0f, 1.0f, "%.2f");
    result.changed |= ImGui::Checkbox("Mute", &settings.mute);
    ImGui::Separator();
    if (ImGui::Button("Back to the game")) _open = false;
    ImGui::SameLine();
    if (ImGui::Button("Quit")) result.quit = true;
    ImGui::End();
    return result;
}

}  // namespace app::frontend
