#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "framework/save/save_system_json.hpp"

using namespace Quorvanta::Lite::Utils;

namespace {

enum class UnlockableState : std::int32_t { Hidden = 0, Locked = 1, Unlocked = 2 };

std::filesystem::path ScratchDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("trowel-bench-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    return dir;
}

// A mid-game save: 60 keys of every kind the game stores, about 6 KB on disk.
void FillMidGameSave(ISaveSystem& store) {
    const auto skip = SaveMode::Skip;
    store.SetValue("Money", 18450, skip);
    store.SetValue("MaxCarry", 12, skip);
    store.SetValue("currentLevel", 3, skip);
    store.SetValue("firstItem", false, skip);
    store.SetValue("moneyToCollect", 730, skip);
    store.SetValue("statTiers",
                   OrderedDictionary<std::string, int>{
                       {"player_speed", 4}, {"player_loading_speed", 3}, {"player_capacity", 5}},
                   skip);
    OrderedDictionary<std::string, UnlockableState> states;
    for (int i = 0; i < 12; ++i)
        states.Set("unlockable_area_" + std::to_string(i), static_cast<UnlockableState>(i % 3));
    store.SetValue("UnlockableStates", states, skip);
    store.SetValue("inventory", OrderedDictionary<std::string, int>{{"soil", 7}, {"vase", 2}, {"bone", 1}},
                   skip);
    const std::vector<std::string> finds = {"Vase",  "Bone",  "Trash",   "Coin",
                                            "Skull", "Trash", "Amphora", "Ring"};
    for (int level = 1; level <= 3; ++level) {
        std::vector<std::string> list;
        for (int i = 0; i < 22; ++i) list.push_back(finds[(i + level) % finds.size()]);
        store.SetValue("itemlist_" + std::to_string(level), list, skip);
        store.SetValue("levelPieces_" + std::to_string(level), 4 * level, skip);
    }
    for (int shelf = 0; shelf < 6; ++shelf) {
        std::vector<std::pair<std::string, int>> stacks;
        for (int i = 0; i < 6; ++i) stacks.emplace_back(finds[(i + shelf) % finds.size()], i);
        store.SetValue("savedInventory_shelf_" + std::to_string(shelf), stacks, skip);
    }
    for (int zone = 0; zone < 4; ++zone) {
        BoolGrid grid(9, 9);
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) grid(r, c) = (r * 9 + c + zone) % 3 == 0;
        store.SetValue("digzone_zone_" + std::to_string(zone), grid, skip);
    }
    for (int exhibit = 0; exhibit < 8; ++exhibit)
        store.SetValue("exhibit_" + std::to_string(exhibit), exhibit, skip);
    for (int pile = 0; pile < 8; ++pile) store.SetValue("collect_" + std::to_string(pile), 120 * pile, skip);
    const char* phases[] = {"Intro", "Money"};
    for (const char* phase : phases) {
        store.SetValue(std::string(phase) + "_tutorialStep", 3, skip);
        store.SetValue("tutorial_" + std::string(phase) + "_completed", true, skip);
        for (int step = 0; step < 8; ++step)
            store.SetValue("tutorial_" + std::string(phase) + "_" + std::to_string(step) + "_completed",
                           step < 4, skip);
    }
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One forced write of the game's store: data file and hash file.
void BM_SaveForceWrite(benchmark::State& state) {
    const auto dir = ScratchDir("store");
    SaveSystemJson store("SaveData", true, 1.0f, true, nullptr);
    FillMidGameSave(store);
    store.SaveData(SaveMode::Force);
    for (auto _ : state) store.SaveData(SaveMode::Force);
    const std::string bytes = ReadFile(dir / "SaveData");
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["keys"] = static_cast<double>(nlohmann::json::parse(bytes).size() - 2);
}
BENCHMARK(BM_SaveForceWrite)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The floor: the same bytes written to a temporary file, flushed, renamed, directory flushed.
void BM_FloorWriteRename(benchmark::State& state) {
    const auto source = ScratchDir("source");
    {
        SaveSystemJson store("SaveData", true, 1.0f, true, nullptr);
        FillMidGameSave(store);
        store.SaveData(SaveMode::Force);
    }
    const std::string bytes = ReadFile(source / "SaveData");
    const auto dir = ScratchDir("floor");
    const std::string path = (dir / "SaveData").string();
    const std::string temp = path + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
            state.SkipWithError("write failed");
            break;
        }
        const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dirFd);
        ::close(dirFd);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_FloorWriteRename)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(
        std::filesystem::temp_directory_path() / ("trowel-bench-" + std::to_string(::getpid())), ec);
    return 0;
}
