// The content loader on arbitrary bytes in place of one file of a copy of the game's content
// (the input's first line names the file; its remaining bytes are the file). Only what the
// file reaches is loaded: the file itself and what it references, once as the content check
// loads it (faults collected, loading goes on) and once as the game does (the first fault
// stops it; a scene of the build is started and run for two frames). Bad content must be
// reported as a ContentError, never crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/build_settings.hpp"
#include "engine/content/content_error.hpp"
#include "engine/content/content_store.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "fuzz/fuzz_support.hpp"
#include "play/registration/register_types.hpp"

namespace fs = std::filesystem;

namespace {

fs::path g_content;
fs::path g_data;
// Relative path without ".json" to the file's original bytes.
std::map<std::string, std::string> g_files;
std::vector<std::string> g_slots;
std::vector<std::string> g_scenes;  // build list

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void RunScene(int buildIndex) {
    std::error_code ec;
    fs::remove_all(g_data, ec);
    fs::create_directories(g_data);
    engine::Engine engine;
    try {
        engine.GetSubsystem<engine::SceneManagerSystem>().LoadNow(buildIndex, engine::LoadSceneMode::Single);
        for (int frame = 0; frame < 2 && !engine::Application::isQuitRequested(); ++frame)
            engine.Step(1.0f / 60);
    } catch (const engine::ContentError&) {
        // Reported as the runner would report it.
    }
    engine::Application::ResetQuit();
}

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Loads `slot` the way its kind of file is loaded: with a sink as the check does, without
// one as the game does.
void Load(const std::string& slot, std::vector<engine::ContentError>* sink) {
    engine::Engine engine;
    engine::ContentStore& store = engine.GetSubsystem<engine::ContentStore>();
    store.SetSink(sink);
    try {
        if (slot == "build") {
            engine::BuildSettings::Load(store);
        } else if (StartsWith(slot, "Scenes/")) {
            engine::Scene& scene = engine.CreateScene(slot);
            engine.BeginWakeBatch();
            try {
                store.BuildScene(slot, scene);
            } catch (const engine::ContentError&) {
                engine.UnloadScene(scene);
                engine.EndWakeBatch();
                throw;
            }
            engine.UnloadScene(scene);
            engine.EndWakeBatch();
        } else if (StartsWith(slot, "Templates/")) {
            store.LoadTemplate(slot);
        } else {
            store.LoadAsset(slot);
        }
    } catch (const engine::ContentError&) {
        // A fault, reported as it should be.
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    play::RegisterAllTypes();
    const fs::path source = TROWEL_SOURCE_CONTENT_DIR;
    g_content = fuzz::ScratchDir("content");
    g_data = fuzz::ScratchDir("content-data");
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string relative = fs::relative(entry.path(), source).replace_extension().generic_string();
        g_files[relative] = ReadFile(entry.path());
        fuzz::WriteFile(g_content / (relative + ".json"), g_files[relative]);
        g_slots.push_back(relative);
    }
    // A scene file of its own, so that new objects need not replace a real scene.
    g_slots.push_back("Scenes/Fuzz");
    std::sort(g_slots.begin(), g_slots.end());
    engine::Application::SetContentDirectory(g_content.string());
    engine::Application::SetPersistentDataPath(g_data.string());
    // The fuzz scene joins the build, so that its objects are started as well.
    auto build = nlohmann::json::parse(g_files.at("build"), nullptr, false, true);
    build.at("scenes").push_back("Scenes/Fuzz");
    g_files["build"] = build.dump();
    fuzz::WriteFile(g_content / "build.json", g_files["build"]);
    for (const auto& scene : build.at("scenes")) g_scenes.push_back(scene.get<std::string>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view name = input.substr(0, std::min(newline, input.size()));
    const std::string_view bytes =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    std::string slot(name);
    if (!std::binary_search(g_slots.begin(), g_slots.end(), slot))
        slot = g_slots[std::hash<std::string_view>()(name) % g_slots.size()];
    const fs::path file = g_content / (slot + ".json");
    fuzz::WriteFile(file, bytes);

    std::vector<engine::ContentError> faults;
    Load(slot, &faults);
    // A scene of the build starts as the game starts it; any other file loads as the game loads it.
    const auto listed = std::find(g_scenes.begin(), g_scenes.end(), slot);
    if (listed != g_scenes.end()) {
        RunScene(static_cast<int>(listed - g_scenes.begin()));
    } else {
        Load(slot, nullptr);
    }

    const auto original = g_files.find(slot);
    if (original != g_files.end()) {
        fuzz::WriteFile(file, original->second);
    } else {
        std::error_code ec;
        fs::remove(file, ec);
    }
    return 0;
}
