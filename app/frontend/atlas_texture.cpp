/*
 * Loads an icon index and its image, uploads the image as an OpenGL texture and queues icons on an
 * ImGui draw list. Load reads the index first and the image second, and the texture is created
 * only when both could be read. Draw depends on that texture and otherwise returns false without
 * drawing.
 */
#include "app/frontend/atlas_texture.hpp"

#include <imgui.h>
#include <stb/stb_image.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "app/frontend/gl.hpp"
#include "engine/core/log.hpp"

namespace app::frontend {

AtlasTexture::~AtlasTexture() {
    // Deleting the texture needs the GL context that owns it, so this object must go before the
    // context does.
    if (_texture) glDeleteTextures(1, &_texture);
}

bool AtlasTexture::Load(const std::filesystem::path& base) {
    const std::filesystem::path png = std::filesystem::path(base).replace_extension(".png");
    const std::filesystem::path index = std::filesystem::path(base).replace_extension(".atlas");
    std::ifstream in(index);
    if (!in) {
        engine::Log::Warning("Sprite atlas not found: " + index.string());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    // Parse errors are only logged, and whatever the parser returned stays in use.
    _atlas = SpriteAtlas::Parse(text.str(), &errors);
    for (const std::string& e : errors) engine::Log::Warning(index.string() + ": " + e);

    int channels = 0;
    // Asking for four channels makes stb expand each pixel to RGBA, which the upload below relies
    // on; channels receives the file's own count.
    stbi_uc* pixels = stbi_load(png.string().c_str(), &_width, &_height, &channels, 4);
    if (!pixels) {
        engine::Log::Warning("Sprite atlas image not read: " + png.string() + ": " + stbi_failure_reason());
        return false;
    }
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // OpenGL's default minifying filter expects mipmaps, and none are uploaded, so without this
    // line the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    stbi_image_free(pixels);
    return true;
}

bool AtlasTexture::Draw(ImDrawList& draw, const std::optional<SpriteRect>& sprite, float x0, float y0,
                        float x1, float y1, unsigned tint) const {
    if (!_texture || !sprite || _width <= 0 || _height <= 0) return false;
    const float w = static_cast<float>(_width), h = static_cast<float>(_height);
    // Half a texel in from the edges, so linear filtering never reads the neighbouring icon.
    const ImVec2 uv0{(sprite->x + 0.5f) / w, (sprite->y + 0.5f) / h};
    // For a sprite at x 64, 32 wide, in a 256-pixel image, u runs from 64.5/256 to 95.5/256.
    const ImVec2 uv1{(sprite->x + sprite->width - 0.5f) / w, (sprite->y + sprite->height - 0.5f) / h};
    draw.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(_texture)), {x0, y0}, {x1, y1}, uv0,
                  uv1, tint);
    return true;
}

}  // namespace app::frontend
