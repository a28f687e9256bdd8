/*
 * Lays out the active UI elements in window pixels, draws them through ImGui draw lists and
 * decides which presses belong to the UI. PlaceAll does the layout for drawing, pressing and
 * releasing alike: it places each element, restacks a crowded top edge, keeps prompt, panels and
 * world signs apart, then sorts back to front. Draw must run before Press or Release, because it
 * stores the camera and refreshes the roles that their layouts reuse. Press remembers a button in
 * _pressed, and Release clicks it if the pointer is still over it.
 */
#include "app/frontend/hud.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/frontend/atlas_texture.hpp"
#include "app/frontend/hud_layout.hpp"
#include "app/frontend/ui_layout.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/media/drawables.hpp"
#include "engine/media/video_player.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/world_canvas_projection.hpp"
#include "framework/save/save_warning.hpp"

namespace app::frontend {
namespace {

using engine::Vector2;

// Alpha is scaled before it is clamped, so alpha 0.8 with a scale of 0.6 gives 0.48, and a channel
// above 1 is drawn as 1.
ImU32 ToImColor(engine::Color c, float alphaScale = 1.0f) {
    auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return ImGui::ColorConvertFloat4ToU32(ImVec4(unit(c.r), unit(c.g), unit(c.b), unit(c.a * alphaScale)));
}

ImVec2 ToIm(Vector2 v) {
    return {v.x, v.y};
}

// One element with its rectangle in window pixels. PlaceAll builds a fresh list on each call, and
// the element pointers are borrowed, so an entry should not be kept past the call that asked for
// it.
struct Placed {
    engine::UiElement* element;
    ScreenRect rect;
    bool world;   // on a world-space canvas: under every screen canvas, far ones first
    float depth;  // world canvases only
    // The canvas's sortingOrder, or 0 for an element without a canvas; it decides the order among
    // screen elements only.
    int order;
    // Pixels per canvas unit, from the projection on a world canvas and from UiScale on a screen
    // one. Font sizes are multiplied by it.
    float scale;
    bool prompt = false;  // the tutorial's prompt, which steps aside for the panels
    // Set for screen elements only; world ones keep both flags false, whatever their role.
    bool panel = false;
    float wrap = 0;  // labels laid out for a narrow window: the width their lines break at
};

// A world-space canvas's element: its offset from the projected point, scaled with distance.
ScreenRect PlaceInWorld(const engine::UiElement& e, const engine::WorldCanvasPlacement& at) {
    // A negative size still gives a positive width and height. With the point at (400, 300), scale
    // 0.5, screenPosition (20, 40) and size (100, 60), the box is 50 by 30 around (410, 280), so
    // its corner is (385, 265). The y offset is subtracted because canvas y grows upwards and
    // window y downwards.
    const float width = std::fabs(e.size.x) * at.scale, height = std::fabs(e.size.y) * at.scale;
    const float x = at.point.x + e.screenPosition.x * at.scale,
                y = at.point.y - e.screenPosition.y * at.scale;
    return {x - width / 2, y - height / 2, width, height};
}

// An empty label still has a rectangle, but it must not push world signs down in KeepApart.
bool ShowsSomething(const engine::UiElement& e) {
    if (const auto* label = dynamic_cast<const engine::RichTextLabel*>(&e)) return !label->text.empty();
    return true;
}

// A button's own pictures and captions are the button's: a press on them presses it.
bool PartOfButton(const engine::UiElement& e) {
    // The walk starts at the element's own object, so an image sitting on the same object as the
    // button counts too.
    for (const engine::Transform* t = &e.transform(); t; t = t->parent())
        if (t->GetComponent<engine::Button>()) return true;
    return false;
}

// A stretch of one line that is drawn in a single call: either text in one colour or one sprite.
// The width is how far the pen moves on, which lets lines be measured without the font.
struct Piece {
    std::string text;  // empty for a sprite
    // Empty for text, and also for a sprite the atlas could not find, so an empty `text` is what
    // tells the two kinds apart.
    std::optional<SpriteRect> sprite;
    engine::Color color;
    float width = 0;
};

using Line = std::vector<Piece>;

// The wrap width of 0 turns ImGui's own wrapping off; lines are broken here instead, where icons
// can take part.
float TextWidth(ImFont* font, float size, const std::string& text) {
    return font->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
}

float LineWidth(const Line& line) {
    float width = 0;
    for (const Piece& p : line) width += p.width;
    return width;
}

// A line too wide for `maxWidth` broken at its spaces.
std::vector<Line> Wrap(ImFont* font, float size, const Line& line, float maxWidth) {
    // Cuts the pieces into words, notes the space before each, lets BreakLine choose where lines
    // start, then rebuilds them. Words keep the colour of their piece, and two that touch across a
    // colour change have a space of 0 between them, so they stay on one line.
    std::vector<Piece> words;
    std::vector<float> widths, spaces;
    float pending = 0;  // the width of the spaces since the last word
    const float space = TextWidth(font, size, " ");
    for (const Piece& p : line) {
        if (p.text.empty()) {
            // An icon counts as one word of its own width, so it can move to the next line but is
            // not split.
            words.push_back(p);
            widths.push_back(p.width);
            spaces.push_back(pending);
            pending = 0;
            continue;
        }
        size_t start = 0;
        while (start < p.text.size()) {
            if (p.text[start] == ' ') {
                pending += space;
                ++start;
                continue;
            }
            // Without a further space, find returns npos, and the minimum turns that into the end
            // of the text.
            const size_t end = std::min(p.text.find(' ', start), p.text.size());
            Piece word{p.text.substr(start, end - start), std::nullopt, p.color, 0};
            word.width = TextWidth(font, size, word.text);
            words.push_back(word);
            widths.push_back(word.width);
            spaces.push_back(pending);
            pending = 0;
            start = end;
        }
    }
    const std::vector<size_t> starts = BreakLine(widths, spaces, maxWidth);
    std::vector<Line> lines(1);
    size_t next = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        // BreakLine returns its starts in ascending order, so one cursor over them is enough.
        const bool fresh = next < starts.size() && starts[next] == i;
        if (fresh) {
            lines.emplace_back();
            ++next;
        }
        // The space before a word that opens a line is dropped. Elsewhere a single " " carries the
        // whole measured gap, so two spaces in the source still move the next word by two. Its
        // text is not empty, which keeps it from being taken for a sprite.
        if (!fresh && !lines.back().empty() && spaces[i] > 0)
            lines.back().push_back({" ", std::nullopt, words[i].color, spaces[i]});
        lines.back().push_back(words[i]);
    }
    return lines;
}

// A label's runs as lines of text and icons, each line broken to `wrap` when that is set.
std::vector<Line> LabelLines(ImFont* font, const AtlasTexture& atlas, const engine::RichTextLabel& label,
                             float size, float wrap) {
    // There is one line from the outset, so even a label without runs counts as one line high. A
    // run carries on in the last line of the run before it, and only a newline opens another.
    std::vector<Line> lines(1);
    for (const engine::RichTextRun& run : label.runs()) {
        if (run.kind == engine::RichTextRunKind::Sprite) {
            // Icons are square, as wide as the font size is high.
            lines.back().push_back(
                {"", atlas.atlas().FindRun(run.spriteName, run.spriteIndex), run.color, size});
            continue;
        }
        size_t start = 0;
        while (start <= run.text.size()) {
            // "a\n\nb" gives three lines with the middle one empty: an empty stretch adds no
            // piece, but each newline still adds a line.
            const size_t end = std::min(run.text.find('\n', start), run.text.size());
            if (end > start) {
                Piece piece{run.text.substr(start, end - start), std::nullopt, run.color, 0};
                piece.width = TextWidth(font, size, piece.text);
                lines.back().push_back(std::move(piece));
            }
            if (end == run.text.size()) break;
            lines.emplace_back();
            start = end + 1;
        }
    }
    // Zero means unwrapped, which is how labels outside a restacked centre group are laid out.
    if (wrap <= 0) return lines;
    std::vector<Line> wrapped;
    for (const Line& line : lines) {
        if (LineWidth(line) <= wrap) {
            wrapped.push_back(line);
            continue;
        }
        for (Line& part : Wrap(font, size, line, wrap)) wrapped.push_back(std::move(part));
    }
    return wrapped;
}

// Measuring in FitNarrowWindow and drawing in DrawLabel both take the size from here; if they
// differed, the room reserved would not match the lines drawn. Text does not go below 6 pixels.
float LabelSize(const engine::RichTextLabel& label, float scale) {
    return std::max(6.0f, label.fontSize * scale);
}

void DrawLabel(ImDrawList& draw, ImFont* font, const AtlasTexture& atlas, const engine::RichTextLabel& label,
               const ScreenRect& rect, float scale, float wrap) {
    const float size = LabelSize(label, scale);
    const std::vector<Line> lines = LabelLines(font, atlas, label, size, wrap);
    const Vector2 centre = rect.centre();
    // The block of lines is centred on the rectangle and may spill out of it, since nothing clips
    // it. Three lines of size 20 around y = 100 start at 70.
    float y = centre.y - size * static_cast<float>(lines.size()) / 2;
    for (const auto& line : lines) {
        // Each line is centred by its own width, icons included.
        float x = centre.x - LineWidth(line) / 2;
        for (const Piece& p : line) {
            if (p.text.empty()) {
                // Icons keep their own colours; only the label's alpha reaches them.
                const ImU32 tint = ToImColor({1, 1, 1, p.color.a});
                // The one pixel inset keeps neighbouring icons from touching. When the atlas has
                // drawn the icon, the pen must move on here, because `continue` skips the step at
                // the end of the loop.
                if (atlas.Draw(draw, p.sprite, x + 1, y + 1, x + p.width - 1, y + size - 1, tint)) {
                    x += p.width;
                    continue;
                }
                // A sprite the atlas does not have: a tinted chip stands in for it.
                draw.AddRectFilled({x + 1, y + 1}, {x + p.width - 1, y + size - 1}, ToImColor(p.color, 0.6f),
                                   3);
                draw.AddRect({x + 1, y + 1}, {x + p.width - 1, y + size - 1}, ToImColor(p.color), 3);
            } else {
                draw.AddText(font, size, {x, y}, ToImColor(p.color), p.text.data(),
                             p.text.data() + p.text.size());
            }
            x += p.width;
        }
        y += size;
    }
}

// Where the HUD's text along the top edge goes: as the canvas puts it when that fits the
// window, else stacked for a narrow window (see StackTopBand), each piece (an element under
// the canvas with its children) moved as a whole.
struct TopGroup {
    // The group's identity: elements with the same root move together.
    const engine::Transform* root;
    // Its rect encloses the parts as the canvas placed them, and stays that way, since Refit needs
    // it as the starting frame.
    TopPiece piece;
    std::vector<size_t> parts;  // indices into the placed elements
};

// Climbs until the parent is the canvas itself, so a caption and its backing under one child of
// the canvas give the same root. Without a canvas the climb ends at the top of the hierarchy.
const engine::Transform* GroupRoot(const engine::UiElement& e) {
    const engine::Canvas* canvas = e.canvas();
    const engine::Transform* t = &e.transform();
    while (t->parent() && (!canvas || t->parent() != &canvas->transform())) t = t->parent();
    return t;
}

// Only screen canvas elements anchored to the top edge are restacked; panels keep the place their
// canvas gives them.
bool OnTopBand(const engine::UiElement& e, const HudRoles& roles) {
    const engine::Canvas* canvas = e.canvas();
    return canvas && !canvas->isWorldSpace() && e.anchor.y >= 1.0f && !roles.InPanel(e);
}

// Only an anchor of exactly 0.5 is the centre; 0.49 already counts as left.
TopColumn ColumnOf(const engine::UiElement& e) {
    if (e.anchor.x < 0.5f) return TopColumn::Left;
    if (e.anchor.x > 0.5f) return TopColumn::Right;
    return TopColumn::Centre;
}

// Works in two passes. The first only asks whether the columns collide, using hidden elements as
// well; the second groups the elements that are placed, measures their text and moves them. If
// nothing collides, `placed` is left untouched.
void FitNarrowWindow(std::vector<Placed>& placed, Vector2 screen, const HudRoles& roles, ImFont* font,
                     const AtlasTexture& atlas) {
    // Hidden pieces count too, so the layout does not change as the prompt comes and goes.
    std::set<const engine::Canvas*> canvases;
    for (const Placed& p : placed)
        if (!p.world && p.element->canvas()) canvases.insert(p.element->canvas());
    std::vector<TopPiece> everything;
    for (const engine::Canvas* canvas : canvases)
        for (const engine::UiElement* e : canvas->GetComponentsInChildren<engine::UiElement>(true)) {
            // A canvas nested inside this one owns its elements, so they are skipped here and
            // counted under their own canvas if that is in the set.
            if (e->canvas() != canvas || !OnTopBand(*e, roles)) continue;
            everything.push_back(
                {PlaceUiElement(e->anchor, e->screenPosition, e->size, canvas->referenceResolution, screen),
                 ColumnOf(*e)});
        }
    if (!TopBandCrowded(everything)) return;
    // 1.2% of the window height but at least 4 pixels: a height of 1000 gives 12.
    const float margin = std::max(4.0f, screen.y * 0.012f);
    std::vector<TopGroup> groups;
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        if (p.world || !OnTopBand(*p.element, roles)) continue;
        const engine::Transform* root = GroupRoot(*p.element);
        auto group =
            std::find_if(groups.begin(), groups.end(), [&](const TopGroup& g) { return g.root == root; });
        if (group == groups.end()) {
            // The group takes its column from the first of its parts in the list; later parts only
            // widen the rectangle.
            groups.push_back({root, {p.rect, ColumnOf(*p.element)}, {}});
            group = groups.end() - 1;
        }
        group->piece.rect = group->parts.empty() ? p.rect : Enclosing({group->piece.rect, p.rect});
        group->parts.push_back(i);
    }
    for (TopGroup& g : groups) {
        TopPiece& piece = g.piece;
        if (piece.column != TopColumn::Centre) {
            // A lone label shrinks to its text, so the counters and the name share a row.
            const auto* label = dynamic_cast<const engine::RichTextLabel*>(placed[g.parts[0]].element);
            // A group with several parts, or one that is not a label, keeps its full width, as
            // shrinking it could cut into its pictures.
            if (g.parts.size() != 1 || !label) continue;
            const float size = LabelSize(*label, placed[g.parts[0]].scale);
            float width = 0;
            for (const Line& line : LabelLines(font, atlas, *label, size, 0))
                width = std::max(width, LineWidth(line));
            // Text 80 wide at size 20 asks for 88. With no measurable text contentWidth is not set
            // here, and StackTopBand then uses the rectangle's width.
            if (width > 0) piece.contentWidth = width + size * 0.4f;
            continue;
        }
        // Centre pieces grow to hold their labels' lines at the narrow width.
        const float width = NarrowWidth(piece.rect, screen, margin);
        for (const size_t part : g.parts) {
            const Placed& p = placed[part];
            const auto* label = dynamic_cast<const engine::RichTextLabel*>(p.element);
            if (!label) continue;
            // A label keeps its inset within the group: 260 wide in a group of 300 that narrows to
            // 200, it gets 160. The floor of 1 matters because LabelLines takes 0 or less as "do
            // not wrap".
            const float labelWidth = std::max(1.0f, p.rect.width + width - piece.rect.width);
            const float size = LabelSize(*label, p.scale);
            const float text =
                size * static_cast<float>(LabelLines(font, atlas, *label, size, labelWidth).size());
            // Whatever surrounds the label keeps its height. In a group 60 high, a label box of 30
            // whose text needs 60 asks for 90. The label that needs the most decides.
            piece.neededHeight = std::max(piece.neededHeight, piece.rect.height + text - p.rect.height);
        }
    }
    std::vector<TopPiece> pieces;
    for (const TopGroup& g : groups) pieces.push_back(g.piece);
    // The results come back in the order of `pieces`, which is the order of `groups`. The margin
    // must be the one given to NarrowWidth above, or the line counts would be for another width.
    const std::vector<ScreenRect> at = StackTopBand(pieces, screen, margin, CornerButtonRect(screen));
    for (size_t g = 0; g < groups.size(); ++g)
        for (const size_t part : groups[g].parts) {
            Placed& p = placed[part];
            p.rect = Refit(p.rect, groups[g].piece.rect, at[g]);
            // Refit changes the width by the same difference as labelWidth above, so the label
            // breaks into the lines that were measured. Side labels stay unwrapped.
            if (groups[g].piece.column == TopColumn::Centre) p.wrap = p.rect.width;
        }
}

// The prompt steps aside for open panels (or waits, hidden, when there is no room), and each
// world canvas moves down from under the HUD's text, as a whole.
void KeepApart(std::vector<Placed>& placed, Vector2 screen) {
    // The prompt is settled first, then the signs, because a sign has to clear the prompt where it
    // ends up.
    const float margin = std::max(4.0f, screen.y * 0.012f);
    std::vector<ScreenRect> panels, prompt;
    for (const Placed& p : placed) {
        if (p.world) continue;
        if (p.panel) panels.push_back(p.rect);
        if (p.prompt) prompt.push_back(p.rect);
    }
    if (!prompt.empty()) {
        // All parts of the prompt get one shift, worked out from the box around them, so it keeps
        // its shape.
        const std::optional<Vector2> shift = PromptShift(Enclosing(prompt), panels, screen, margin);
        // Dropping the entries hides the prompt from presses as well as from view, since both read
        // this list. Other elements keep their relative order.
        if (!shift) std::erase_if(placed, [](const Placed& p) { return p.prompt && !p.world; });
        for (Placed& p : placed)
            if (shift && p.prompt && !p.world) {
                p.rect.x += shift->x;
                p.rect.y += shift->y;
            }
    }
    std::vector<ScreenRect> text;
    // Images and buttons outside the panels count here as well as labels.
    for (const Placed& p : placed)
        if (!p.world && !p.panel && ShowsSomething(*p.element)) text.push_back(p.rect);
    // The pointers into `placed` hold because nothing is added or removed from here on.
    std::map<const engine::Canvas*, std::vector<Placed*>> signs;
    for (Placed& p : placed)
        if (p.world) signs[p.element->canvas()].push_back(&p);
    for (auto& [canvas, parts] : signs) {
        std::vector<ScreenRect> rects;
        for (const Placed* p : parts) rects.push_back(p->rect);
        // Each canvas is tested against the HUD alone, not against other signs, so the order in
        // which the map yields them makes no difference.
        const float drop = SignDrop(Enclosing(rects), text, margin / 2);
        for (Placed* p : parts) p->rect.y += drop;
    }
}

// Every active UI element in drawing order: world canvases far to near, then screen canvases
// by sortingOrder, each in hierarchy order.
std::vector<Placed> PlaceAll(Vector2 screen, const engine::CameraPose& camera, const HudRoles& roles,
                             ImFont* font, const AtlasTexture& atlas) {
    // The order of the steps matters: the top band is restacked before KeepApart, which must see
    // the final rectangles, and sorting comes last. Without a current Drawables the list is empty.
    std::vector<Placed> placed;
    const engine::Drawables* drawables = engine::Drawables::Current();
    if (!drawables) return placed;
    for (engine::UiElement* e : drawables->UiElementsInHierarchyOrder()) {
        if (!e->isActiveAndEnabled()) continue;
        const engine::Canvas* canvas = e->canvas();
        // An element without a canvas is scaled as if on one with default settings.
        const Vector2 reference = canvas ? canvas->referenceResolution : engine::Canvas{}.referenceResolution;
        const int order = canvas ? canvas->sortingOrder : 0;
        if (canvas && canvas->isWorldSpace()) {
            const engine::WorldCanvasPlacement at = engine::ProjectWorldCanvas(
                camera, screen, canvas->transform().position(), canvas->worldPixelSize,
                {0.75f * UiScale(reference, screen), 1.4f * UiScale(reference, screen)});
            // A canvas the projection reports as not visible adds no entries.
            if (at.visible) placed.push_back({e, PlaceInWorld(*e, at), true, at.depth, order, at.scale});
            continue;
        }
        placed.push_back({e, PlaceUiElement(e->anchor, e->screenPosition, e->size, reference, screen), false,
                          0, order, UiScale(reference, screen), roles.InPrompt(*e), roles.InPanel(*e)});
    }
    FitNarrowWindow(placed, screen, roles, font, atlas);
    KeepApart(placed, screen);
    // The sort has to be stable: elements of one canvas compare equal, and their hierarchy order
    // decides which is drawn on top.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (a.world != b.world) return a.world;
        if (a.world) return a.depth > b.depth;
        return a.order < b.order;
    });
    return placed;
}

// The screen's elements from the top down, as presses meet them.
std::vector<HitBox> HitBoxes(const std::vector<Placed>& placed, std::vector<engine::UiElement*>& elements) {
    // Walks the list backwards, as the last drawn lies on top. `boxes` and `elements` grow in
    // step, so the index TakePress returns also finds the element; `elements` must therefore come
    // in empty. World signs are in neither and take no presses.
    std::vector<HitBox> boxes;
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        if (it->world) continue;
        HitKind kind = HitKind::PassesThrough;
        // Button is tested first. Labels, and images that belong to a button, stay PassesThrough,
        // so the press goes on to the button beneath them.
        if (auto* button = dynamic_cast<engine::Button*>(it->element))
            kind = button->IsInteractable() ? HitKind::Button : HitKind::LockedButton;
        else if (dynamic_cast<engine::Image*>(it->element) && !PartOfButton(*it->element))
            kind = HitKind::Face;
        boxes.push_back({it->rect, kind});
        elements.push_back(it->element);
    }
    return boxes;
}

void DrawImage(ImDrawList& draw, ImFont* font, const AtlasTexture& atlas, const engine::Image& image,
               const ScreenRect& rect) {
    const ImVec2 min{rect.x, rect.y}, max{rect.x + rect.width, rect.y + rect.height};
    // Three cases: a sprite in the atlas is drawn as an icon, no sprite name gives a plain box,
    // and a name the atlas lacks gives a box with that name written on it.
    if (const auto sprite = image.sprite.empty() ? std::nullopt : atlas.atlas().Find(image.sprite)) {
        // Icons are square cells: the largest square that fits, centred.
        const float side = std::min(rect.width, rect.height);
        // A 100 by 40 rectangle at (10, 10) gives a 40 pixel square at (40, 10).
        const ScreenRect box{rect.x + (rect.width - side) / 2, rect.y + (rect.height - side) / 2, side, side};
        const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
        if (fill <= 0) return;
        // Clipping uncovers the icon from the left instead of squeezing it: a fill of 0.25 shows
        // the first 10 of 40 pixels. The early return sits before the push so that each push meets
        // its pop.
        draw.PushClipRect({box.x, box.y}, {box.x + box.width * fill, box.y + box.height}, true);
        atlas.Draw(draw, sprite, box.x, box.y, box.x + box.width, box.y + box.height, ToImColor(image.color));
        draw.PopClipRect();
        return;
    }
    // A faint box shows the full extent, and the solid part over it shows how much is filled.
    draw.AddRectFilled(min, max, ToImColor(image.color, 0.35f), 4);
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (fill > 0) draw.AddRectFilled(min, {rect.x + rect.width * fill, max.y}, ToImColor(image.color), 4);
    if (!image.sprite.empty()) {
        const float size = std::clamp(rect.height * 0.4f, 8.0f, 18.0f);
        const char* text = image.sprite.c_str();
        draw.PushClipRect(min, max, true);
        draw.AddText(font, size, {rect.x + 3, rect.y + 2}, IM_COL32(20, 20, 20, 200), text);
        draw.PopClipRect();
    }
}

void DrawButton(ImDrawList& draw, const engine::Button& button, const ScreenRect& rect, bool pressed) {
    const ImVec2 min{rect.x, rect.y}, max{rect.x + rect.width, rect.y + rect.height};
    const bool live = button.IsInteractable();
    // A button that carries its own image already has a face; draw only the frame then.
    if (!button.GetComponent<engine::Image>())
        draw.AddRectFilled(min, max, live ? IM_COL32(245, 245, 245, 220) : IM_COL32(150, 150, 150, 160), 6);
    // Laid over whatever face there is, so a locked button looks dimmed even when it brings its
    // own image.
    if (!live) draw.AddRectFilled(min, max, IM_COL32(90, 90, 90, 120), 6);
    if (pressed) draw.AddRectFilled(min, max, IM_COL32(0, 0, 0, 60), 6);
    draw.AddRect(min, max, live ? IM_COL32(40, 40, 40, 230) : IM_COL32(90, 90, 90, 200), 6, 0, 2);
}

void DrawJoystick(ImDrawList& draw, const JoystickInput& stick, Vector2 screen) {
    Vector2 base = stick.base();
    float radius = stick.radius();
    Vector2 knob = stick.knob();
    float alpha = 1.0f;
    if (!stick.dragging()) {
        // Resting hint at the bottom centre; the keys move its knob.
        radius = stick.settings().radiusShare * std::min(screen.x, screen.y);
        // At 1.6 radii above the bottom edge, a knob pushed fully down still fits: with radius 50
        // its centre is 30 pixels above the edge and its own radius is 22.5.
        base = {screen.x / 2, screen.y - radius * 1.6f};
        const Vector2 d = stick.direction();
        // The direction's y points up and the window's down, hence the sign change.
        knob = base + Vector2{d.x, -d.y} * radius;
        alpha = d.sqrMagnitude() > 0 ? 0.8f : 0.35f;
    }
    // Kept as an integer of 0 to 255 and multiplied before dividing below, since 90 / 255 alone
    // would be 0. At rest, 0.35 gives 89, and the base gets 89 * 90 / 255 = 31.
    const auto a = static_cast<int>(alpha * 255);
    draw.AddCircleFilled(ToIm(base), radius, IM_COL32(20, 20, 20, a * 90 / 255), 48);
    draw.AddCircle(ToIm(base), radius, IM_COL32(255, 255, 255, a * 200 / 255), 48, 3);
    draw.AddCircleFilled(ToIm(knob), radius * 0.45f, IM_COL32(255, 255, 255, a * 210 / 255), 32);
}

void DrawVideoCard(ImDrawList& draw, ImFont* font, const engine::VideoPlayer& video, Vector2 screen) {
    draw.AddRectFilled({0, 0}, ToIm(screen), IM_COL32(12, 10, 8, 255));
    const float title = std::max(24.0f, screen.y * 0.12f);
    const char* name = "Trowel";
    const ImVec2 titleSize = font->CalcTextSizeA(title, FLT_MAX, 0, name);
    draw.AddText(font, title, {(screen.x - titleSize.x) / 2, screen.y * 0.38f - titleSize.y / 2},
                 IM_COL32(236, 196, 120, 255), name);
    std::string clip = video.clip;
    // Shows only what follows the last slash; a name without one is shown whole.
    if (const size_t slash = clip.find_last_of('/'); slash != std::string::npos)
        clip = clip.substr(slash + 1);
    const float small = std::max(14.0f, screen.y * 0.03f);
    const ImVec2 clipSize = font->CalcTextSizeA(small, FLT_MAX, 0, clip.c_str());
    draw.AddText(font, small, {(screen.x - clipSize.x) / 2, screen.y * 0.52f}, IM_COL32(200, 190, 170, 200),
                 clip.c_str());
    // 6 seconds into a clip of 24 gives 0.25. A length of zero or less shows a full bar and avoids
    // the division.
    const float progress =
        video.clipLength > 0 ? std::clamp(video.time() / video.clipLength, 0.0f, 1.0f) : 1.0f;
    const ImVec2 barMin{screen.x * 0.25f, screen.y * 0.62f}, barMax{screen.x * 0.75f, screen.y * 0.62f + 8};
    draw.AddRectFilled(barMin, barMax, IM_COL32(60, 55, 50, 255), 4);
    draw.AddRectFilled(barMin, {barMin.x + (barMax.x - barMin.x) * progress, barMax.y},
                       IM_COL32(236, 196, 120, 255), 4);
}

// A banner near the top while the save cannot be written, so the player knows progress is
// at risk before quitting.
void DrawSaveWarning(ImDrawList& draw, ImFont* font, Vector2 screen) {
    const auto* warning = Quorvanta::Lite::Utils::SaveWarning::Current();
    if (!warning) return;
    const std::string text = warning->Text();
    if (text.empty()) return;
    const float size = std::max(14.0f, screen.y * 0.028f);
    // AddText below gets the same wrap width of 90% of the window, so the box measured here fits
    // the lines drawn.
    const ImVec2 extent = font->CalcTextSizeA(size, screen.x * 0.9f, screen.x * 0.9f, text.c_str());
    const float pad = size * 0.4f;
    // Below the counters along the top edge, above the play field.
    const float top = screen.y * 0.17f;
    const ImVec2 min{(screen.x - extent.x) / 2 - pad, top};
    const ImVec2 max{(screen.x + extent.x) / 2 + pad, top + extent.y + 2 * pad};
    draw.AddRectFilled(min, max, IM_COL32(150, 30, 24, 230), 6);
    draw.AddText(font, size, {min.x + pad, min.y + pad}, IM_COL32(255, 244, 230, 255), text.c_str(), nullptr,
                 screen.x * 0.9f);
}

const engine::VideoPlayer* PlayingVideo() {
    const engine::Drawables* drawables = engine::Drawables::Current();
    return drawables ? drawables->PlayingVideo() : nullptr;
}

}  // namespace

// Asks the same question as Draw does, so callers and the drawn frame agree on whether a video is
// playing. Without a current Drawables the answer is no.
bool Hud::VideoPlaying() {
    return PlayingVideo() != nullptr;
}

void Hud::Draw(Vector2 screen, const JoystickInput& stick, const engine::CameraPose& camera,
               const std::function<void(ImDrawList&)>& world, bool videoShown) {
    // Kept so that a press between frames projects with the camera the player last saw. The roles
    // are refreshed before PlaceAll reads them.
    _camera = camera;
    _roles.Refresh();
    ImFont* font = _font ? _font : ImGui::GetFont();
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    // Stands in when no atlas is set, and must be declared here so that the reference below stays
    // valid for the whole call.
    const AtlasTexture none;
    const AtlasTexture& atlas = _atlas ? *_atlas : none;
    const std::vector<Placed> placed = PlaceAll(screen, camera, _roles, font, atlas);
    _panelShown = std::any_of(placed.begin(), placed.end(), [](const Placed& p) { return p.panel; });
    const engine::VideoPlayer* video = PlayingVideo();
    bool drewWorld = false;
    for (const Placed& p : placed) {
        // PlaceAll puts world elements first, so the first screen element marks the moment between
        // the two layers. The flag makes this happen once per frame.
        if (!p.world && !drewWorld) {
            // The world's answers and the joystick lie over the world's signs, under the panels.
            if (world) world(draw);
            if (!video) DrawJoystick(draw, stick, screen);
            drewWorld = true;
        }
        if (auto* image = dynamic_cast<engine::Image*>(p.element))
            DrawImage(draw, font, atlas, *image, p.rect);
        if (auto* button = dynamic_cast<engine::Button*>(p.element))
            DrawButton(draw, *button, p.rect, _pressed.get() == button);
        if (auto* label = dynamic_cast<engine::RichTextLabel*>(p.element))
            DrawLabel(draw, font, atlas, *label, p.rect, p.scale, p.wrap);
    }
    // With no screen element in the list the loop had no such moment, so both are drawn now, over
    // the signs.
    if (!drewWorld) {
        if (world) world(draw);
        if (!video) DrawJoystick(draw, stick, screen);
    }
    if (video) {
        // The card is the fallback for a clip the window cannot show.
        if (!videoShown) DrawVideoCard(*ImGui::GetForegroundDrawList(), font, *video, screen);
        return;
    }
    DrawSaveWarning(*ImGui::GetForegroundDrawList(), font, screen);
}

bool Hud::Press(Vector2 point, Vector2 screen) {
    // Forgets an earlier press first, so one that lands on no live button leaves nothing for
    // Release to click.
    _pressed = {};
    std::vector<engine::UiElement*> elements;
    const AtlasTexture none;
    // Lays the UI out anew instead of keeping the last frame's list, whose element pointers might
    // no longer be valid.
    const std::vector<HitBox> boxes =
        HitBoxes(PlaceAll(screen, _camera, _roles, _font ? _font : ImGui::GetFont(), _atlas ? *_atlas : none),
                 elements);
    const PressOutcome outcome = TakePress(point, boxes);
    switch (outcome.taker) {
        case PressTaker::Joystick:
            return false;
        case PressTaker::Button:
            // Only remembered here; the click waits for Release, which lets the player slide off
            // to cancel.
            _pressed = engine::Ref<engine::Button>(dynamic_cast<engine::Button*>(elements[outcome.box]));
            return true;
        case PressTaker::RefusedButton:
            // The press is still taken, so tapping a locked button does not start the joystick.
            ++_refused;
            return true;
        case PressTaker::Face:
            return true;
    }
    return false;
}

void Hud::Release(Vector2 point, Vector2 screen) {
    engine::Button* button = _pressed.get();
    // Cleared before anything else, so the press is over whichever way this returns.
    _pressed = {};
    if (!button) return;
    const AtlasTexture none;
    // The button is looked up in a fresh layout: one that was hidden or moved away since the press
    // is not clicked.
    for (const Placed& p :
         PlaceAll(screen, _camera, _roles, _font ? _font : ImGui::GetFont(), _atlas ? *_atlas : none))
        if (p.element == button && p.rect.Contains(point)) {
            // Returning straight after the click means the list is not read again, even if the
            // click changed the UI.
            button->Click();
            return;
        }
}

}  // namespace app::frontend
