/*
 * Draws the game's answers to the player over the scene and plays their sounds. Update comes first
 * in a frame: it ages the running effects, takes a new look through the probe, lets the tracker
 * compare it with the last one and feeds the resulting events to the effects and the audio device.
 * DrawWorld and DrawScreen are const and only show the state Update left. Marks in the world are
 * projected through the camera, while the banner and closing card are laid out in screen space.
 */
#include "app/frontend/feedback_overlay.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/frontend/atlas_texture.hpp"
#include "app/frontend/audio_device.hpp"
#include "app/frontend/ui_layout.hpp"
#include "engine/ui/world_canvas_projection.hpp"

namespace app::frontend {
namespace {

constexpr float kPi = 3.14159265f;
// The answers are sized like the HUD they sit among.
constexpr engine::Vector2 kFeedbackReference{1280, 720};

ImU32 Rgba(int r, int g, int b, float a) {
    // The clamp keeps an alpha outside 0 to 1 from spilling into the neighbouring channels of the
    // packed colour.
    return IM_COL32(r, g, b, static_cast<int>(std::clamp(a, 0.0f, 1.0f) * 255));
}

// Text centred on `centre`, with a dark drop shadow so it reads over any ground.
void ShadowedText(ImDrawList& draw, ImFont* font, float size, ImVec2 centre, ImU32 colour, float alpha,
                  const std::string& text) {
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
    const ImVec2 at{centre.x - extent.x / 2, centre.y - extent.y / 2};
    // The alpha parameter fades only the shadow; the text's own fade is already in its colour. A
    // caller that fades text must pass the same alpha in both places, or a shadow is left behind.
    draw.AddText(font, size, {at.x + 2, at.y + 2}, Rgba(0, 0, 0, 0.6f * alpha), text.c_str());
    draw.AddText(font, size, at, colour, text.c_str());
}

struct Projected {
    bool visible;
    ImVec2 point;
    float scale;
};

Projected Project(const engine::CameraPose& camera, engine::Vector2 screen, engine::Vector3 where) {
    const engine::WorldCanvasPlacement p = engine::ProjectWorldCanvas(camera, screen, where, 0.012f);
    // The scale belongs to the projected point. Sizes multiplied by it follow the camera, while
    // sizes multiplied by the UI scale follow only the window.
    return {p.visible, {p.point.x, p.point.y}, p.scale};
}

}  // namespace

void FeedbackOverlay::Update(float dt, AudioDevice* audio) {
    _clock += dt;
    // Ageing comes before new events are added, so a new effect is first drawn at age 0 even after
    // a long frame.
    _effects.Advance(dt);
    // The old level is saved before the new look replaces it. A change clears the effects, whose
    // world positions belong to the scene just left, and this happens before Observe so that
    // events found in this same look survive.
    const int level = _now.level;
    _now = _probe.Look();
    if (_now.level != level) _effects.Clear();
    // Comes after Look, which refreshes the installer that store() reads; the pointer is null
    // while no installer is found.
    _record.Use(_probe.store());  // kept by the run; read here for the closing card
    for (const FeedbackEvent& event : _tracker.Observe(_now)) {
        _effects.Add(event);
        if (audio) audio->Play(SoundFor(event.kind));
    }
}

// A refused press changes nothing in the models, so the tracker cannot notice it and the caller
// has to report it.
void FeedbackOverlay::Refused(AudioDevice* audio) {
    if (audio) audio->Play(SoundFor(FeedbackKind::Refused));
}

void FeedbackOverlay::DrawWorld(ImDrawList& draw, ImFont* font, const AtlasTexture& atlas,
                                const engine::CameraPose& camera, engine::Vector2 screen) const {
    const float ui = UiScale(kFeedbackReference, screen);

    // The exit, lit once the exhibit is whole: a pulsing ring on the ground under its sign.
    if (_now.exhibitComplete) {
        const Projected exit = Project(camera, screen, _probe.exitPosition() + engine::Vector3{0, 0.3f, 0});
        if (exit.visible) {
            // The sine is brought into 0 to 1, one beat lasting about 1.26 seconds. The radius
            // swings between 60 and 74 and the alpha between 0.5 and 1.
            const float pulse = 0.5f + 0.5f * std::sin(_clock * 5.0f);
            const float radius = (60 + 14 * pulse) * exit.scale;
            draw.AddCircle(exit.point, radius, Rgba(255, 214, 64, 0.5f + 0.5f * pulse), 48, 6 * exit.scale);
            draw.AddCircle(exit.point, radius * 0.7f, Rgba(255, 240, 160, 0.4f), 48, 3 * exit.scale);
        }
    }

    for (const FeedbackEffects::Burst& burst : _effects.bursts()) {
        const Projected p = Project(camera, screen, burst.where + engine::Vector3{0, 1.0f, 0});
        if (!p.visible) continue;
        const float t = burst.age / FeedbackEffects::BurstLife;
        const float alpha = 1 - t;
        for (int i = 0; i < 12; ++i) {
            const float a = i * 2 * kPi / 12;
            // Both ends of a spoke move outward, the outer one faster, so spokes grow as they
            // fade: from 20 to 40 at the start, 65 to 110 halfway and 110 to 180 at the end,
            // before scaling.
            const float r0 = (20 + 90 * t) * p.scale, r1 = (40 + 140 * t) * p.scale;
            draw.AddLine({p.point.x + std::cos(a) * r0, p.point.y + std::sin(a) * r0},
                         {p.point.x + std::cos(a) * r1, p.point.y + std::sin(a) * r1},
                         Rgba(255, 224, 130, alpha), 5 * p.scale);
        }
        draw.AddCircle(p.point, (30 + 120 * t) * p.scale, Rgba(255, 255, 255, alpha * 0.8f), 40, 3 * p.scale);
    }

    if (_probe.backpackFull()) {
        const Projected p = Project(camera, screen, _probe.backpackTop());
        if (p.visible) {
            const float h = 34 * ui, w = 86 * ui;
            // The mark stands on the projected point, with its bottom edge there, and grows upward
            // from it. Rounding by half the height makes its ends semicircles.
            const ImVec2 min{p.point.x - w / 2, p.point.y - h}, max{p.point.x + w / 2, p.point.y};
            draw.AddRectFilled(min, max, Rgba(229, 57, 53, 0.92f), h / 2);
            draw.AddRect(min, max, Rgba(255, 255, 255, 0.9f), h / 2, 0, 2);
            ShadowedText(draw, font, 24 * ui, {p.point.x, p.point.y - h / 2}, Rgba(255, 255, 255, 1), 1,
                         "Full");
        }
    }

    // A negative share means there is no countdown, while 0 is one that has just begun and still
    // gets its dark disc.
    if (const float share = _probe.actionShare(); share >= 0) {
        // Beside the player's chest: above the head it would cover the sign of the zone the
        // player stands in, and the carried stack hangs on the other side.
        const Projected p = Project(camera, screen, _now.player + engine::Vector3{0, 1.1f, 0});
        if (p.visible) {
            const float r = 20 * ui;
            const ImVec2 at{p.point.x - 52 * ui, p.point.y};
            draw.AddCircleFilled(at, r + 4 * ui, Rgba(20, 20, 20, 0.55f), 32);
            // Screen y points down, so -pi/2 is the top and the arc runs clockwise. A share of
            // 0.25 ends at the right-hand side and 1 closes the ring.
            draw.PathArcTo(at, r, -kPi / 2, -kPi / 2 + 2 * kPi * share, 40);
            draw.PathStroke(Rgba(124, 252, 154, 1), 0, 6 * ui);
        }
    }

    for (const FloatingText& text : _effects.floating()) {
        const Projected p = Project(camera, screen, FeedbackEffects::FloatPosition(text));
        if (!p.visible) continue;
        const float alpha = 1 - text.age / FeedbackEffects::FloatLife;
        const float size = 34 * ui;
        // The text is moved right of the point to make room for the coin, so that the pair looks
        // centred together.
        ShadowedText(draw, font, size, {p.point.x + size * 0.35f, p.point.y}, Rgba(255, 224, 90, alpha),
                     alpha, text.text);
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text.text.c_str());
        // Repeats the shift and centring used for the text to find its left edge, then steps back
        // one text size. At size 34 the coin is 30.6 wide and leaves a gap of 3.4; a change to the
        // shift above must be made here too.
        const float x = p.point.x + size * 0.35f - extent.x / 2 - size;
        atlas.Draw(draw, atlas.atlas().Find("coin"), x, p.point.y - size / 2, x + size * 0.9f,
                   p.point.y + size * 0.4f, Rgba(255, 255, 255, alpha));
    }
}

void FeedbackOverlay::DrawScreen(ImDrawList& draw, ImFont* font, engine::Vector2 screen,
                                 bool panelShown) const {
    // Only the drawing stops. Update keeps running the banner's time, so it returns with whatever
    // is left of its four seconds, while the card has no timer.
    if (panelShown) return;
    const float ui = UiScale(kFeedbackReference, screen);
    if (const float share = _effects.bannerShare(); share > 0) {
        // Fades in over its first quarter second and out over its last second.
        const float life = share * FeedbackEffects::BannerLife;
        // The smallest of the three wins: with 3.9 seconds left the alpha is 0.4, in the middle it
        // is 1, and with 0.5 seconds left it is 0.5.
        const float alpha = std::min({1.0f, (FeedbackEffects::BannerLife - life) * 4, life});
        const float y = screen.y * 0.3f, h = 96 * ui;
        draw.AddRectFilled({0, y - h / 2}, {screen.x, y + h / 2}, Rgba(24, 20, 12, 0.7f * alpha));
        draw.AddLine({0, y - h / 2}, {screen.x, y - h / 2}, Rgba(255, 214, 64, alpha), 3);
        draw.AddLine({0, y + h / 2}, {screen.x, y + h / 2}, Rgba(255, 214, 64, alpha), 3);
        ShadowedText(draw, font, 46 * ui, {screen.x / 2, y - 12 * ui}, Rgba(255, 214, 64, alpha), alpha,
                     "Level " + std::to_string(_now.level) + " complete");
        ShadowedText(draw, font, 24 * ui, {screen.x / 2, y + 28 * ui}, Rgba(255, 255, 255, alpha), alpha,
                     _now.lastLevel ? "Walk to the exit to finish the museum" : "Walk to the exit");
    }

    if (_effects.gameComplete()) {
        // Under the goal line and above the player, who stands at the middle and plays on.
        const float w = 560 * ui, h = 204 * ui, top = screen.y * 0.145f;
        const ImVec2 min{(screen.x - w) / 2, top}, max{(screen.x + w) / 2, top + h};
        draw.AddRectFilled(min, max, Rgba(20, 24, 32, 0.86f), 16 * ui);
        draw.AddRect(min, max, Rgba(255, 214, 64, 1), 16 * ui, 0, 3);
        const float cx = screen.x / 2;
        ShadowedText(draw, font, 40 * ui, {cx, top + 36 * ui}, Rgba(255, 214, 64, 1), 1,
                     "The museum is complete!");
        // The whole game's, over every sitting: an hour or more reads as hours.
        const int seconds = _record.seconds();
        char played[32];
        // 3725 seconds read as 1:02:05 and 125 as 2:05. The leading number is not padded, the
        // later ones are, so the columns read as a clock.
        if (seconds >= 3600)
            std::snprintf(played, sizeof played, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                          seconds % 60);
        else
            std::snprintf(played, sizeof played, "%d:%02d", seconds / 60, seconds % 60);
        const std::string lines[] = {
            "Levels done: " + std::to_string(_now.level),
            std::string("Time played: ") + played,
            "Money earned: " + std::to_string(_record.money()),
        };
        // Three rows stand at 84, 116 and 148 below the top, and the footer at 186 of the 204 high
        // card. A fourth row would land at 180, on the footer, so adding one means raising the
        // height.
        float y = top + 84 * ui;
        for (const std::string& line : lines) {
            ShadowedText(draw, font, 26 * ui, {cx, y}, Rgba(255, 255, 255, 1), 1, line);
            y += 32 * ui;
        }
        ShadowedText(draw, font, 20 * ui, {cx, top + h - 18 * ui}, Rgba(200, 200, 200, 1), 1,
                     "Keep exploring: the museum stays open");
    }
}

}  // namespace app::frontend
