/*
 * Reads the build's scene list and stops at the first fault, naming the entry it lies in.
 */
#include "engine/content/build_settings.hpp"

#include <filesystem>

#include "engine/content/content_store.hpp"
#include "engine/content/load_context.hpp"

namespace engine {

BuildSettings BuildSettings::Load(const ContentStore& store) {
    BuildSettings settings;
    const Json json = store.ReadFile("build");
    // No store is passed, so this context has nothing to load references from.
    LoadContext context(nullptr, "build.json");
    if (!json.is_object()) context.FailExpected("{\"scenes\": [...]}", json);
    context.CheckKeys(json, {"scenes"});
    LoadContext::FieldScope scope(context, "scenes");
    if (!json.contains("scenes") || !json["scenes"].is_array())
        context.FailExpected("a list of scene paths", json.value("scenes", Json()));
    // File order is kept, since an entry's position is its build index.
    for (size_t i = 0; i < json["scenes"].size(); ++i) {
        LoadContext::FieldScope item(context, i);
        const Json& entry = json["scenes"][i];
        if (!entry.is_string()) context.FailExpected("a scene path", entry);
        const std::string path = ContentStore::Normalize(entry.get<std::string>(), &context);
        // Normalize has dropped any ".json": "Scenes/Game.json" gives path "Scenes/Game" and name
        // "Game".
        settings.scenes.push_back({path, std::filesystem::path(path).filename().string()});
    }
    return settings;
}

}  // namespace engine
