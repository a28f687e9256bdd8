#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

// Surface settings of a renderer. A plain value: copying one makes an independent material.
// Renderers share a material through a MaterialHandle, so a change to a shared material shows
// on every renderer that uses it.
struct Material {
    std::string name;
    std::string shader = "Standard";
    Color color = Color::white();
    std::string mainTexture;  // content path; empty for none
    Vector2 mainTextureOffset;
    Vector2 mainTextureScale = Vector2::one();

    bool operator==(const Material&) const = default;
};

using MaterialHandle = std::shared_ptr<Material>;

inline MaterialHandle MakeMaterial(Material material = {}) {
    return std::make_shared<Material>(std::move(material));
}

}  // namespace engine
