/*
 * Draws a small corner button that toggles a debug window, and in that window the registered
 * options and the frame cost by stage. The button is drawn first, so a click opens or closes the
 * panel within the same frame. Values and actions come from the current engine's options registry,
 * while the timings are passed in by the caller and can be smoothed with FrameTimes::Blend.
 */
#include "app/frontend/debug_panel.hpp"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "app/frontend/ui_layout.hpp"

#include "engine/core/engine.hpp"
#include "engine/debug/options_registry.hpp"

namespace app::frontend {
namespace {

// The window's font is the HUD's large one; the panel reads best at about 18 px.
constexpr float kTextScale = 0.45f;
// The button side at which its label has the panel's text scale; a button 88 wide gets twice that.
constexpr float kCornerButton = 44.0f;

float CornerButton(engine::Vector2 screen) {
    return CornerButtonRect(screen).width;
}

}  // namespace

void FrameTimes::Blend(const FrameTimes& frame) {
    // Each frame moves the average a tenth of the way: from 10 ms, a 20 ms frame gives 11 and a
    // second one 11.9. This keeps the figures readable, but a single spike shows only a tenth of
    // its size.
    constexpr double kWeight = 0.1;
    logic += (frame.logic - logic) * kWeight;
    draw += (frame.draw - draw) * kWeight;
    hud += (frame.hud - hud) * kWeight;
    present += (frame.present - present) * kWeight;
}

void DebugPanel::Draw(engine::Vector2 screen, const FrameTimes& times) {
    DrawCornerButton(screen);
    if (_open) DrawPanel(screen, times);
}

void DebugPanel::DrawCornerButton(engine::Vector2 screen) {
    const float side = CornerButton(screen);
    const ScreenRect corner = CornerButtonRect(screen);
    ImGui::SetNextWindowPos({corner.x, corner.y});
    ImGui::SetNextWindowSize({side, side});
    ImGui::SetNextWindowBgAlpha(0.0f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground;
    // Without padding the button fills its window exactly. The matching pop comes after End and
    // outside the if, since the push happens whether or not Begin returns true.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    if (ImGui::Begin("##debug-corner", nullptr, flags)) {
        ImGui::SetWindowFontScale(kTextScale * side / kCornerButton);
        ImGui::PushStyleColor(ImGuiCol_Button,
                              _open ? IM_COL32(200, 120, 40, 220) : IM_COL32(40, 40, 40, 160));
        // The colour above was chosen before this click, so the button changes colour one frame
        // later.
        if (ImGui::Button("F1", {side, side})) Toggle();
        ImGui::PopStyleColor();
    }
    // ImGui requires End after every Begin, even one that returned false.
    ImGui::End();
    ImGui::PopStyleVar();
}

void DebugPanel::DrawPanel(engine::Vector2 screen, const FrameTimes& times) {
    const float width = 360.0f;
    // Leaves 8 pixels between the panel and the right edge of the screen, and is applied every
    // frame so the panel follows a resized window.
    ImGui::SetNextWindowPos({screen.x - width - 8, CornerButton(screen) + 16}, ImGuiCond_Always);
    // A height of 0 lets ImGui fit the window to its content.
    ImGui::SetNextWindowSize({width, 0}, ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.92f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize;
    bool keepOpen = true;
    if (ImGui::Begin("Debug", &keepOpen, flags)) {
        ImGui::SetWindowFontScale(kTextScale);
        // Without a running engine the options are left out, but the frame times below still
        // appear.
        if (engine::Engine::HasCurrent()) {
            engine::OptionsRegistry& registry = engine::OptionsRegistry::Current();
            std::string category;
            bool first = true;
            for (const engine::OptionsRegistry::ListedOption& option : registry.Listing()) {
                // A heading is drawn whenever the category differs from the previous option's, so
                // options of one category must be adjacent in the listing to share it. The first
                // flag gives the first option a heading even if its category is empty.
                if (first || option.category != category) {
                    if (!first) ImGui::Spacing();
                    category = option.category;
                    first = false;
                    ImGui::TextColored({0.93f, 0.77f, 0.47f, 1.0f}, "%s", category.c_str());
                    ImGui::Separator();
                }
                const std::string& label = option.displayName.empty() ? option.name : option.displayName;
                // Properties are shown as read-only text; other kinds become full-width buttons.
                if (option.kind == engine::OptionKind::Property) {
                    // The label goes in as an argument, so a percent sign in it is not taken as a
                    // format.
                    ImGui::Text("%s", label.c_str());
                    ImGui::SameLine(width * 0.55f);
                    ImGui::TextDisabled("%s", option.value.c_str());
                } else if (ImGui::Button(label.c_str(), {-1, 0})) {
                    // Invoked by the registered name, because the label may be a display name.
                    registry.Invoke(option.name);
                }
            }
        }
        ImGui::Spacing();
        ImGui::TextColored({0.93f, 0.77f, 0.47f, 1.0f}, "Frame time");
        ImGui::Separator();
        const double total = times.total();
        const struct {
            const char* name;
            double ms;
        } rows[] = {{"Game logic", times.logic},
                    {"Draw", times.draw},
                    {"HUD", times.hud},
                    {"Present", times.present},
                    {"Total", total}};
        for (const auto& row : rows) {
            ImGui::Text("%s", row.name);
            ImGui::SameLine(width * 0.55f);
            ImGui::Text("%6.2f ms", row.ms);
        }
        ImGui::Text("Max fps at this cost");
        ImGui::SameLine(width * 0.55f);
        // A total of 16 ms gives 62.5, and a total of zero shows 0 instead of dividing by it.
        ImGui::Text("%6.1f", total > 0 ? 1000.0 / total : 0.0);
    }
    ImGui::End();
    // ImGui clears keepOpen when the window's close button is clicked, and the panel is gone from
    // the next frame.
    if (!keepOpen) _open = false;
}

}  // namespace app::frontend
