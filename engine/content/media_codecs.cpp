/*
 * Reads colours and materials from JSON as FieldCodec specialisations, which LoadValue prefers
 * over its built-in branches. A material's colour goes through the colour codec, and its other
 * parts go back through LoadValue.
 */
#include "engine/content/media_codecs.hpp"

namespace engine {

void FieldCodec<Color>::Load(Color& out, const Json& value, LoadContext& context) {
    if (value.is_string()) {
        auto parsed = Color::FromHex(value.get<std::string>());
        if (!parsed) context.FailExpected("a colour (\"#RRGGBB\" or [r, g, b, a])", value);
        out = *parsed;
        return;
    }
    if (!value.is_array() || value.size() < 3 || value.size() > 4)
        context.FailExpected("a colour (\"#RRGGBB\" or [r, g, b, a])", value);
    // Alpha starts at 1, so [1, 0, 0] gives an opaque red and only a fourth item changes that.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < value.size(); ++i) {
        // Adds the index to the field path, so a bad second item is reported at "[1]".
        LoadContext::FieldScope scope(context, i);
        c[i] = static_cast<float>(detail::LoadNumber(value[i], context));
    }
    out = Color{c[0], c[1], c[2], c[3]};
}

// Null clears the handle, while an empty object still makes a material. Keys that are left out
// keep the defaults of Material.
void FieldCodec<MaterialHandle>::Load(MaterialHandle& out, const Json& value, LoadContext& context) {
    if (value.is_null()) {
        out = nullptr;
        return;
    }
    if (!value.is_object()) context.FailExpected("a material ({\"color\": ...})", value);
    // Runs before any key is read, so a misspelt key is a fault and is not silently ignored. A new
    // material key has to be added to this list as well as read below.
    context.CheckKeys(value, {"name", "color", "shader", "mainTexture"});
    Material material;
    if (value.contains("name")) {
        LoadContext::FieldScope scope(context, "name");
        LoadValue(material.name, value["name"], context);
    }
    if (value.contains("color")) {
        LoadContext::FieldScope scope(context, "color");
        FieldCodec<Color>::Load(material.color, value["color"], context);
    }
    if (value.contains("shader")) {
        LoadContext::FieldScope scope(context, "shader");
        LoadValue(material.shader, value["shader"], context);
    }
    if (value.contains("mainTexture")) {
        LoadContext::FieldScope scope(context, "mainTexture");
        LoadValue(material.mainTexture, value["mainTexture"], context);
    }
    out = MakeMaterial(std::move(material));
}

}  // namespace engine
