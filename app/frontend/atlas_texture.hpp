#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/frontend/sprite_atlas.hpp"

struct ImDrawList;

namespace app::frontend {

// The HUD's icon atlas as a GL texture, with its index. Create with a current GL context;
// without the files (or with a broken one) it logs a warning and draws nothing, so callers
// fall back to plain chips.
class AtlasTexture {
public:
    AtlasTexture() = default;
    ~AtlasTexture();
    AtlasTexture(const AtlasTexture&) = delete;
    AtlasTexture& operator=(const AtlasTexture&) = delete;

    // `base` without its extension: base.png and base.atlas.
    bool Load(const std::filesystem::path& base);
    bool loaded() const { return _texture != 0; }
    const SpriteAtlas& atlas() const { return _atlas; }

    // Draws `sprite` into the box, tinted (ImGui colour, 0xAABBGGRR); false when there is no
    // such sprite, so the caller draws something else.
    bool Draw(ImDrawList& draw, const std::optional<SpriteRect>& sprite, float x0, float y0, float x1,
              float y1, unsigned tint = 0xFFFFFFFFu) const;

private:
    SpriteAtlas _atlas;
    unsigned _texture = 0;
    int _width = 0, _height = 0;
};

}  // namespace app::frontend
