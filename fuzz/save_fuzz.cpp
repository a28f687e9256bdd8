// The save store's start on arbitrary bytes as its data file, and reads of every value kind
// the game uses under every key found in it. After a forced write, a restart must verify the
// file and read the same values.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "framework/save/save_system_json.hpp"
#include "fuzz/fuzz_support.hpp"

using namespace Quorvanta::Lite::Utils;

namespace {

enum class State : std::int32_t { Unlocked = 0, Locked = 1, Hidden = 2, Default = 3 };

std::filesystem::path g_dir;

// Every kind read as text, so that two stores can be compared key by key.
std::string ReadEveryKind(const ISaveSystem& store, const std::string& key) {
    std::string out;
    auto add = [&](auto value) { out += ISaveSystem::ToValueText(value) + "|"; };
    add(store.GetValue<int>(key, -7));
    add(store.GetValue<bool>(key, false));
    add(store.GetValue<State>(key, State::Default));
    add(store.GetValue<std::string>(key, "none"));
    add(store.GetValue<std::vector<std::uint8_t>>(key, {}));
    add(store.GetValue<std::vector<std::string>>(key, {"x"}));
    add(store.GetValue<std::vector<int>>(key, {}));
    add(store.GetValue<OrderedDictionary<std::string, int>>(key, {}));
    add(store.GetValue<OrderedDictionary<std::string, State>>(key, {}));
    add(store.GetValue<std::vector<std::pair<std::string, int>>>(key, {}));
    add(store.GetValue<BoolGrid>(key, BoolGrid(2, 2)));
    add(store.GetValue<OrderedDictionary<std::string, std::vector<std::string>>>(key, {}));
    // Without a default the read agrees with the defaulted one or throws SaveValueError.
    try {
        add(store.GetValue<std::vector<std::pair<std::string, int>>>(key));
        add(store.GetValue<BoolGrid>(key));
        add(store.GetValue<std::string>(key));
    } catch (const SaveValueError&) {
        out += "error|";
    }
    return out;
}

// The string members of the file, as the store keeps them.
std::vector<std::string> KeysOf(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> keys = {"Money", "statTiers", "savedInventory_playerInventory", "digzone_1"};
    const auto json = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
    if (!json.is_object()) return keys;
    for (const auto& [key, value] : json.items())
        if (value.is_string() && !key.empty() && key != "_v" && key != "_timestamp") keys.push_back(key);
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    g_dir = fuzz::ScratchDir("save");
    engine::Application::SetPersistentDataPath(g_dir.string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    std::filesystem::remove(g_dir / "SaveData_hash", ec);
    fuzz::WriteFile(g_dir / "SaveData", std::string_view(reinterpret_cast<const char*>(data), size));

    const std::vector<std::string> keys = KeysOf(data, size);
    std::vector<std::string> before;
    {
        std::optional<bool> valid;
        SaveSystemJson store("SaveData", true, 1.0f, true, [&](bool v) { valid = v; });
        // With no hash file only an empty file is valid.
        fuzz::Require(valid.has_value() && *valid == (size == 0));
        for (const std::string& key : keys) before.push_back(ReadEveryKind(store, key));
        store.SaveData(SaveMode::Force);
    }
    std::optional<bool> valid;
    SaveSystemJson reopened("SaveData", true, 1.0f, true, [&](bool v) { valid = v; });
    fuzz::Require(valid == std::optional<bool>(true));
    for (std::size_t i = 0; i < keys.size(); ++i)
        fuzz::Require(ReadEveryKind(reopened, keys[i]) == before[i]);
    return 0;
}
