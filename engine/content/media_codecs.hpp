#pragma once

#include "engine/content/field_codec.hpp"
#include "engine/math/color.hpp"
#include "engine/media/material.hpp"

namespace engine {

// Colours: [r, g, b(, a)] in 0..1, or "#RRGGBB(AA)".
template <>
struct FieldCodec<Color> {
    static void Load(Color& out, const Json& value, LoadContext& context);
    static void Copy(Color& out, const Color& in, const CloneMap&) { out = in; }
};

// A material written inline: {"name": .., "color": .., "shader": .., "mainTexture": ..}.
// Clones share the authored material, as instances of one template do.
template <>
struct FieldCodec<MaterialHandle> {
    static void Load(MaterialHandle& out, const Json& value, LoadContext& context);
    static void Copy(MaterialHandle& out, const MaterialHandle& in, const CloneMap&) { out = in; }
};

}  // namespace engine
