/*
 * Runs a whole content folder through a private engine and gathers the faults into one list. The
 * store's sink and the local attempt helper both write to that list, so one bad file does not stop
 * the rest. Build settings come first, then templates, assets and scenes, and last the registered
 * rules, which may rely on everything before them.
 */
#include "engine/content/content_check.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "engine/content/build_settings.hpp"
#include "engine/content/content_store.hpp"
#include "engine/core/engine.hpp"
#include "engine/inject/binding_check.hpp"

namespace engine {
namespace {

std::vector<std::string> FilesUnder(const std::filesystem::path& root, const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    // A folder that does not exist simply has no files.
    if (!fs::is_directory(root / folder, ec)) return files;
    for (auto it = fs::recursive_directory_iterator(root / folder, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        // Gives the store's form of a path: root/Scenes/Game.json becomes "Scenes/Game".
        std::string relative = fs::relative(it->path(), root).replace_extension().generic_string();
        files.push_back(relative);
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

namespace {

std::map<std::string, ContentRule>& Rules() {
    // Created on first use, so rules can be added during static initialisation.
    static std::map<std::string, ContentRule> rules;
    return rules;
}

}  // namespace

void AddContentRule(const std::string& name, ContentRule rule) {
    Rules()[name] = std::move(rule);
}

std::vector<ContentError> CheckContent(const std::filesystem::path& root) {
    std::vector<ContentError> errors;
    Engine engine;
    ContentStore& store = engine.GetSubsystem<ContentStore>();
    store.SetRoot(root);
    store.SetSink(&errors);
    auto attempt = [&](auto&& step) {
        try {
            step();
        } catch (const ContentError& e) {
            // Takes the faults that end a step; those a load survives reach the list through the
            // sink.
            errors.push_back(e);
        }
    };

    std::set<std::string> scenes;
    attempt([&] {
        const BuildSettings build = BuildSettings::Load(store);
        for (size_t i = 0; i < build.scenes.size(); ++i) {
            if (!store.Exists(build.scenes[i].path))
                errors.emplace_back("build.json", "", "scenes[" + std::to_string(i) + "]",
                                    "scene file \"" + build.scenes[i].path + ".json\" not found");
        }
    });
    for (const auto& path : FilesUnder(root, "Templates"))
        attempt([&] {
            // A template that already failed through a reference from another file is not tried
            // again.
            if (!store.IsBroken(path)) store.LoadTemplate(path);
        });
    for (const char* folder : {"Catalogues", "Resources"})
        for (const auto& path : FilesUnder(root, folder))
            attempt([&] {
                if (!store.IsBroken(path)) store.LoadAsset(path);
            });
    for (const auto& path : FilesUnder(root, "Scenes")) {
        Scene& scene = engine.CreateScene(path);
        // The batch stays open until the scene is unloaded, so its objects are gone before any
        // wake could run.
        engine.BeginWakeBatch();
        // A growing count shows that this scene had faults, whether thrown or sent to the sink.
        const size_t before = errors.size();
        attempt([&] { store.BuildScene(path, scene); });
        // A scene that built whole is installed and injected when it loads: what it would meet
        // there is a fault of its file, as the game reports it. A half-built scene would only
        // add echoes of its first faults.
        if (errors.size() == before)
            for (const InjectionError& e : FindBindingFaults(ComponentsOf(scene)))
                errors.emplace_back(path + ".json", e.objectPath(), "", e.message());
        engine.UnloadScene(scene);
        engine.EndWakeBatch();
    }

    // Not a structured binding: clang 14 cannot capture those in a lambda.
    for (const auto& entry : Rules()) attempt([&] { entry.second(store, errors); });

    // A file referenced from several places reports its own faults once.
    std::vector<ContentError> unique;
    std::set<std::string> seen;
    // Compares the full text, file and field included, and keeps the first occurrence in place.
    for (auto& e : errors)
        if (seen.insert(e.what()).second) unique.push_back(e);
    return unique;
}

}  // namespace engine
