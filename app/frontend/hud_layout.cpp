/*
 * Pure geometry for the HUD: it works on rectangles in window pixels, with y growing downwards,
 * and keeps no state between calls. One part arranges the top edge: TopBandCrowded tells whether
 * restacking is needed, StackTopBand assigns the new boxes, and Refit carries a group's parts into
 * them. PromptShift and SignDrop move boxes off others vertically, BreakLine picks line starts
 * from measured widths, and TakePress finds which box gets a press.
 */
#include "app/frontend/hud_layout.hpp"

#include <algorithm>
#include <cmath>

namespace app::frontend {

ScreenRect Enclosing(const std::vector<ScreenRect>& boxes) {
    if (boxes.empty()) return {};
    float left = boxes[0].x, top = boxes[0].y;
    // Starts from the first box rather than from zero, which would pull the window's corner into
    // the result.
    float right = left + boxes[0].width, bottom = top + boxes[0].height;
    for (const ScreenRect& b : boxes) {
        left = std::min(left, b.x);
        top = std::min(top, b.y);
        right = std::max(right, b.x + b.width);
        bottom = std::max(bottom, b.y + b.height);
    }
    return {left, top, right - left, bottom - top};
}

// The comparisons are strict, so boxes that only touch do not overlap. PromptShift relies on this
// when it sets the prompt flush against the widened panel area.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::optional<engine::Vector2> PromptShift(const ScreenRect& prompt, const std::vector<ScreenRect>& panels,
                                           engine::Vector2 screen, float margin) {
    // Only vertical moves are tried. With height 720, margin 8, panels from 200 to 500 and a
    // prompt 60 high at 450, the kept area is 192 to 508; going above means -318, going below 58,
    // so it moves down 58. A zero shift means stay, nullopt means neither side has room.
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
    // A sign at 10, 20 high, with texts at 0 to 20 and 30 to 50 in its way and a gap of 4, first
    // drops 14 to clear one, which puts it on the other, then 44 in total. If the lower text comes
    // first in the list, only a second pass finds that collision.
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

namespace {

ScreenRect Column(const std::vector<TopPiece>& pieces, TopColumn column) {
    std::vector<ScreenRect> rects;
    for (const TopPiece& p : pieces)
        if (p.column == column) rects.push_back(p.rect);
    return Enclosing(rects);
}

float SideWidth(const TopPiece& p) {
    // A content width of 0 means not measured. A measured one can narrow the piece but not widen
    // it.
    return p.contentWidth > 0 ? std::min(p.contentWidth, p.rect.width) : p.rect.width;
}

}  // namespace

bool TopBandCrowded(const std::vector<TopPiece>& pieces) {
    // Each column is judged by the single box around its pieces, so a free gap inside a column
    // still counts as taken.
    const ScreenRect left = Column(pieces, TopColumn::Left), centre = Column(pieces, TopColumn::Centre),
                     right = Column(pieces, TopColumn::Right);
    return Overlap(left, centre) || Overlap(centre, right) || Overlap(left, right);
}

float NarrowWidth(const ScreenRect& rect, engine::Vector2 screen, float margin) {
    // Keeps a margin on both sides: 400 wide in a window of 360 with margin 8 becomes 344.
    return std::max(0.0f, std::min(rect.width, screen.x - 2 * margin));
}

std::vector<ScreenRect> StackTopBand(const std::vector<TopPiece>& pieces, engine::Vector2 screen,
                                     float margin, const ScreenRect& corner) {
    // Results keep the order of `pieces`, whatever order they are placed in, because the caller
    // pairs them by index.
    std::vector<ScreenRect> out(pieces.size());
    // The left pieces flow along rows from the top left corner.
    float rowTop = margin, rowHeight = 0, x = margin;
    std::vector<size_t> row;
    // The y of a row's pieces is set only here, once the row's height is known, to centre them on
    // each other: 20 high in a row of 30 that starts at 8 lands at 13. An empty row takes no
    // space.
    auto closeRow = [&] {
        for (const size_t i : row) out[i].y = rowTop + (rowHeight - out[i].height) / 2;
        if (!row.empty()) rowTop += rowHeight + margin;
        row.clear();
        rowHeight = 0;
        x = margin;
    };
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].column != TopColumn::Left) continue;
        const float width = SideWidth(pieces[i]);
        // A piece wider than the window still gets placed, as the first in its row.
        if (!row.empty() && x + width > screen.x - margin) closeRow();
        out[i] = {x, 0, width, pieces[i].rect.height};
        x += width + margin;
        rowHeight = std::max(rowHeight, out[i].height);
        row.push_back(i);
    }
    // The right pieces end the last row when they fit there, clear of the corner button.
    float rightWidth = 0, rightHeight = 0;
    std::vector<size_t> right;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].column != TopColumn::Right) continue;
        rightWidth += (right.empty() ? 0 : margin) + SideWidth(pieces[i]);
        rightHeight = std::max(rightHeight, pieces[i].rect.height);
        right.push_back(i);
    }
    if (!right.empty()) {
        // Uses the taller of both sides, since a tall right piece can reach down to the corner
        // button even when the left ones do not.
        const float rowBottom = rowTop + std::max(rowHeight, rightHeight);
        const bool underCorner =
            corner.width > 0 && corner.y < rowBottom && rowTop < corner.y + corner.height;
        float end = screen.x - margin;
        if (underCorner) end = std::min(end, corner.x - margin);
        // `x` already includes the margin after the last left piece, so the comparison keeps that
        // gap.
        if (!row.empty() && end - rightWidth < x) {
            closeRow();
            end = screen.x - margin;
            // The new row starts lower and may have passed the corner button, so the test is
            // repeated with the new rowTop.
            if (corner.width > 0 && corner.y < rowTop + rightHeight && rowTop < corner.y + corner.height)
                end = std::min(end, corner.x - margin);
        }
        float at = end - rightWidth;
        for (const size_t i : right) {
            out[i] = {at, 0, SideWidth(pieces[i]), pieces[i].rect.height};
            at += out[i].width + margin;
            // Joining the open row lets closeRow centre left and right pieces together.
            row.push_back(i);
        }
        rowHeight = std::max(rowHeight, rightHeight);
    }
    // Must come before the centre pieces, as it moves rowTop below the last row.
    closeRow();
    // The centre pieces below, in their order from the top.
    std::vector<size_t> centre;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].column == TopColumn::Centre) centre.push_back(i);
    std::stable_sort(centre.begin(), centre.end(),
                     [&](size_t a, size_t b) { return pieces[a].rect.y < pieces[b].rect.y; });
    for (const size_t i : centre) {
        const float width = NarrowWidth(pieces[i].rect, screen, margin);
        // neededHeight leaves room for the extra lines that labels take at the narrow width.
        const float height = std::max(pieces[i].rect.height, pieces[i].neededHeight);
        out[i] = {(screen.x - width) / 2, rowTop, width, height};
        rowTop += height + margin;
    }
    return out;
}

ScreenRect Refit(const ScreenRect& part, const ScreenRect& from, const ScreenRect& to) {
    // Keeps the distance to all four edges of the frame. A part 280 by 30 at (10, 5) in a 300 by
    // 60 frame, moved to a 200 by 90 one at (50, 100), becomes 180 by 60 at (60, 105).
    const float width = std::max(0.0f, part.width + to.width - from.width);
    const float height = std::max(0.0f, part.height + to.height - from.height);
    return {to.x + (part.x - from.x), to.y + (part.y - from.y), width, height};
}

std::vector<size_t> BreakLine(const std::vector<float>& widths, const std::vector<float>& spaces,
                              float maxWidth) {
    // Widths 40, 30, 50 with spaces 0, 5, 5 and a limit of 80: the first two make 75, the third
    // would make 130, so the result is {2}. Index 0 is not listed, as the first line needs no
    // break. A word with no space before it stays with the last one even past the limit.
    std::vector<size_t> starts;
    float line = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        const float space = i < spaces.size() ? spaces[i] : 0;
        if (i > 0 && space > 0 && line + space + widths[i] > maxWidth) {
            starts.push_back(i);
            line = widths[i];
            continue;
        }
        line += (i > 0 ? space : 0) + widths[i];
    }
    return starts;
}

PressOutcome TakePress(engine::Vector2 point, const std::vector<HitBox>& topFirst) {
    for (size_t i = 0; i < topFirst.size(); ++i) {
        const HitBox& box = topFirst[i];
        // Boxes that pass presses through are skipped, so the first remaining box under the point,
        // the topmost, takes the press. If there is none, the default outcome is returned.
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
