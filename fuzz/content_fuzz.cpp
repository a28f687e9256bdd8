// The content loader on arbitrary bytes in place of one file of a copy of the game's content
// (the input's first line names the file; its remaining bytes are the file). The whole
// folder is checked as the content check does, then a scene is started and run for a few
// frames as the game would. Bad content must be reported as a ContentError, never crash.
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
#include "engine/content/content_check.hpp"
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
        for (int frame = 0; frame < 3 && !engine::Application::isQuitRequested(); ++frame)
            engine.Step(1.0f / 60);
    } catch (const engine::ContentError&) {
        // Reported as the runner would report it.
    }
    engine::Application::ResetQuit();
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
    const auto build = nlohmann::json::parse(g_files.at("build"), nullptr, false, true);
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

    engine::CheckContent(g_content);
    // The fuzzed scene when it is in the build; otherwise a game scene that may use the file.
    const auto listed = std::find(g_scenes.begin(), g_scenes.end(), slot);
    if (listed != g_scenes.end()) {
        RunScene(static_cast<int>(listed - g_scenes.begin()));
    } else if (slot != "build" && g_scenes.size() > 1) {
        RunScene(1 + static_cast<int>(size % (g_scenes.size() - 1)));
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
