#include "app/frontend/hud_layout.hpp"

#include <algorithm>
#include <cmath>

namespace app::frontend {

ScreenRect Enclosing(const std::vector<ScreenRect>& boxes) {
    if (boxes.empty()) return {};
    float left = boxes[0].x, top = boxes[0].y;
    float right = left + boxes[0].width, bottom = top + boxes[0].height;
    for (const ScreenRect& b : boxes) {
        left = std::min(left, b.x);
        top = std::min(top, b.y);
        right = std::max(right, b.x + b.width);
        bottom = std::max(bottom, b.y + b.height);
    }
    return {left, top, right - left, bottom - top};
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::optional<engine::Vector2> PromptShift(const ScreenRect& prompt, const std::vector<ScreenRect>& panels,
                                           engine::Vector2 screen, float margin) {
    if (panels.empty()) return engine::Vector2{};
    const ScreenRect around = Enclosing(panels);
    const ScreenRect kept{around.x - margin, around.y - margin, around.width + 2 * margin,
                          around.height + 2 * margin};
    if (!Overlap(prompt, kept)) return engine::Vector2{};
    std::optional<float> best;
    const float above = kept.y - prompt.height;
    if (above >= margin) best = above - prompt.y;
    const float below = kept.y + kept.height;
    if (below + prompt.height <= screen.y - margin && (!best || below - prompt.y < std::fabs(*best)))
        best = below - prompt.y;
    if (!best) return std::nullopt;
    return engine::Vector2{0, *best};
}

float SignDrop(const ScreenRect& sign, const std::vector<ScreenRect>& hudText, float gap) {
    float drop = 0;
    // Each pass can only push the sign further down, below one more text, so it settles
    // within one pass per text.
    for (size_t pass = 0; pass <= hudText.size(); ++pass) {
        bool moved = false;
        for (const ScreenRect& text : hudText) {
            const ScreenRect at{sign.x, sign.y + drop, sign.width, sign.height};
            if (!Overlap(at, text)) continue;
            drop = text.y + text.height + gap - sign.y;
            moved = true;
        }
        if (!moved) break;
    }
    return drop;
}

PressOutcome TakePress(engine::Vector2 point, const std::vector<HitBox>& topFirst) {
    for (size_t i = 0; i < topFirst.size(); ++i) {
        const HitBox& box = topFirst[i];
        if (box.kind == HitKind::PassesThrough || !box.rect.Contains(point)) continue;
        const int index = static_cast<int>(i);
        switch (box.kind) {
            case HitKind::Button:
                return {PressTaker::Button, index};
            case HitKind::LockedButton:
                return {PressTaker::RefusedButton, index};
            case HitKind::Face:
            case HitKind::PassesThrough:
                return {PressTaker::Face, index};
        }
    }
    return {};
}

}  // namespace app::frontend
