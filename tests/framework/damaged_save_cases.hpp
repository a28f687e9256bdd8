#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/save/isave_system.hpp"

// A realistic save, the game's keys with their kinds and defaults, and damaged variants of
// the save file, shared by the store's own tests and the tests that start the game on it.
namespace damaged_save {

using namespace Quorvanta::Lite::Utils;

// Read through the enumeration traits like the game's unlockable states (an int underneath).
enum class StoredState : std::int32_t { Unlocked = 0, Locked = 1, Hidden = 2, Default = 3 };
using TextList = std::vector<std::string>;
using IntDict = OrderedDictionary<std::string, int>;
using StateDict = OrderedDictionary<std::string, StoredState>;
using Stack = std::vector<std::pair<std::string, int>>;

enum class Kind { Int, Bool, TextList, IntDict, StateDict, Stack, Grid };

// A key the game reads, the kind it reads it as, and the default it passes.
struct GameKey {
    std::string key;
    Kind kind;
};

inline const std::vector<GameKey>& GameKeys() {
    static const std::vector<GameKey> keys = {
        {"Money", Kind::Int},
        {"MaxCarry", Kind::Int},
        {"currentLevel", Kind::Int},
        {"moneyToCollect", Kind::Int},
        {"levelPieces_1", Kind::Int},
        {"collect_2", Kind::Int},
        {"VasePiece", Kind::Int},
        {"Phase1_tutorialStep", Kind::Int},
        {"firstItem", Kind::Bool},
        {"tutorial_Phase1_completed", Kind::Bool},
        {"tutorial_Phase2_3_completed", Kind::Bool},
        {"itemlist_1", Kind::TextList},
        {"itemlist_2", Kind::TextList},
        {"statTiers", Kind::IntDict},
        {"inventory", Kind::IntDict},
        {"UnlockableStates", Kind::StateDict},
        {"savedInventory_playerInventory", Kind::Stack},
        {"savedInventory_cleanerOutput", Kind::Stack},
        {"digzone_A", Kind::Grid},
        {"digzone_B", Kind::Grid},
    };
    return keys;
}

// The game's defaults, as the call sites pass them.
inline int IntDefault(const std::string& key) {
    return key == "MaxCarry" ? 1 : 0;
}
inline const TextList& ListDefault() {
    static const TextList list = {"Soil", "VasePiece", "Can"};
    return list;
}
inline BoolGrid GridDefault() {
    return BoolGrid(3, 4, false);
}

// Every game key read with the game's default, as the compact text of the value read. The
// stacks are also read without a default, as the backpack does: that read either agrees
// or throws SaveValueError, which the backpack turns into an empty start.
inline std::map<std::string, std::string> ReadAll(const ISaveSystem& store) {
    std::map<std::string, std::string> out;
    for (const GameKey& k : GameKeys()) {
        std::string text;
        switch (k.kind) {
            case Kind::Int:
                text = ISaveSystem::ToValueText(store.GetValue<int>(k.key, IntDefault(k.key)));
                break;
            case Kind::Bool:
                text = ISaveSystem::ToValueText(store.GetValue<bool>(k.key, false));
                break;
            case Kind::TextList:
                text = ISaveSystem::ToValueText(store.GetValue<TextList>(k.key, ListDefault()));
                break;
            case Kind::IntDict:
                text = ISaveSystem::ToValueText(store.GetValue<IntDict>(k.key, {}));
                break;
            case Kind::StateDict:
                text = ISaveSystem::ToValueText(store.GetValue<StateDict>(k.key, {}));
                break;
            case Kind::Stack: {
                const Stack withDefault = store.GetValue<Stack>(k.key, {});
                text = ISaveSystem::ToValueText(withDefault);
                try {
                    if (store.GetValue<Stack>(k.key) != withDefault) text = "<reads differ>";
                } catch (const SaveValueError&) {
                    if (!withDefault.empty()) text = "<throws on a readable value>";
                }
                break;
            }
            case Kind::Grid:
                text = ISaveSystem::ToValueText(store.GetValue<BoolGrid>(k.key, GridDefault()));
                break;
        }
        out[k.key] = text;
    }
    return out;
}

// A mid-game save holding a value of the right kind, not equal to the default, under every
// game key, plus filler keys of the same kinds up to about 60 keys.
inline void FillRealisticSave(ISaveSystem& store) {
    const auto skip = SaveMode::Skip;
    for (const GameKey& k : GameKeys()) {
        switch (k.kind) {
            case Kind::Int:
                store.SetValue<int>(k.key, 40 + static_cast<int>(k.key.size()), skip);
                break;
            case Kind::Bool:
                store.SetValue(k.key, true, skip);
                break;
            case Kind::TextList:
                store.SetValue(k.key, TextList{"Skull", "Can", "Soil", "Boot", "Key"}, skip);
                break;
            case Kind::IntDict:
                store.SetValue(k.key, IntDict{{"CarryingCapacity", 2}, {"Soil", 7}, {"Speed", 3}}, skip);
                break;
            case Kind::StateDict:
                store.SetValue(k.key,
                               StateDict{{"gate_1", StoredState::Unlocked}, {"gate_2", StoredState::Hidden}},
                               skip);
                break;
            case Kind::Stack:
                store.SetValue(k.key, Stack{{"Soil", 2}, {"VasePiece", 0}, {"Can", 1}}, skip);
                break;
            case Kind::Grid: {
                BoolGrid grid = GridDefault();
                grid(1, 2) = true;
                grid(2, 0) = true;
                store.SetValue(k.key, grid, skip);
                break;
            }
        }
    }
    for (int i = 0; i < 40; ++i) store.SetValue("exhibit_" + std::to_string(i), i * 3, skip);
}

// A damaged data file and the game keys that still read a value from it (as value texts);
// every other game key reads its default.
struct Damage {
    std::string name;
    std::string bytes;
    std::map<std::string, std::string> kept;
    bool keepsAll = false;  // every game key keeps the realistic save's value
};

// `good` is the file a forced write of FillRealisticSave left.
inline std::vector<Damage> DamagedFiles(const std::string& good) {
    std::vector<Damage> out;
    // Truncated: a cut anywhere leaves invalid JSON, so nothing survives.
    const std::size_t step = good.size() / 37 + 1;
    for (std::size_t at = 1; at < good.size(); at += step)
        out.push_back({"truncated at " + std::to_string(at), good.substr(0, at), {}});
    out.push_back({"truncated before the last brace", good.substr(0, good.size() - 1), {}});
    out.push_back({"half a byte short", good.substr(0, good.size() - 2), {}});

    // Seeded noise, alone and after a valid beginning.
    for (unsigned seed = 1; seed <= 16; ++seed) {
        std::mt19937 random(seed);
        const std::size_t size = 1 + random() % (seed <= 8 ? 64 : 8192);
        std::string noise(size, '\0');
        for (char& c : noise) c = static_cast<char>(random() & 0xFF);
        out.push_back({"noise seed " + std::to_string(seed), noise, {}});
        out.push_back(
            {"valid start then noise seed " + std::to_string(seed), good.substr(0, 40) + noise, {}});
    }
    // Noise over a few bytes of the valid file.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 random(100 + seed);
        std::string flipped = good;
        for (int i = 0; i < 4; ++i)
            flipped[random() % flipped.size()] ^= static_cast<char>(1 + random() % 255);
        out.push_back({"four bytes flipped seed " + std::to_string(seed), flipped, {}});
    }
    out.push_back({"zero bytes", std::string(4096, '\0'), {}});
    // The JSON reader takes a NUL byte for the end of input, so zeros a crash may leave
    // after the file's end cost nothing; the hash still reports the file changed.
    out.push_back({"good then zero bytes", good + std::string(64, '\0'), {}, true});
    out.push_back({"two saves back to back", good + good, {}});
    out.push_back({"byte order mark before a good file", "\xEF\xBB\xBF" + good, {}, true});
    out.push_back({"repeated key, the last wins", R"({"Money":"5","Money":"7"})", {{"Money", "7"}}});

    // Valid JSON of the wrong shapes.
    for (const char* json : {"[]", "[{\"Money\":\"5\"}]", "5", "-0.5e300", "\"Money\"", "null", "true", "{}",
                             "{\"Money\":5}", "{\"Money\":{\"a\":\"5\"}}", "{\"Money\":[\"5\"]}",
                             "{\"Money\":null}", "{\"Money\":true}", "{\"_v\":{\"a\":1}}", "{\"_v\":[1]}"})
        out.push_back({std::string("shape ") + json, json, {}});
    out.push_back({"text version", R"({"_v":"not a number","Money":"5"})", {{"Money", "5"}}});
    out.push_back(
        {"overflowing version", R"({"_v":"99999999999999999999999","Money":"5"})", {{"Money", "5"}}});
    out.push_back({"largest version", R"({"_v":"9223372036854775807","Money":"5"})", {{"Money", "5"}}});
    out.push_back({"negative version", R"({"_v":"-12","Money":"5"})", {{"Money", "5"}}});
    out.push_back({"number version", R"({"_v":12,"Money":"5"})", {{"Money", "5"}}});
    out.push_back(
        {"reserved timestamp of another kind", R"({"_timestamp":{"a":[]},"Money":"5"})", {{"Money", "5"}}});
    out.push_back({"empty key", R"({"":"5","Money":"5"})", {{"Money", "5"}}});
    out.push_back({"members of other kinds dropped, strings kept",
                   R"({"Money":"5","statTiers":{"a":1},"inventory":[1,2],"firstItem":true,"MaxCarry":3})",
                   {{"Money", "5"}}});
    out.push_back({"invalid UTF-8 in a member", "{\"Money\":\"5\",\"x\":\"\xff\xfe\"}", {}});
    out.push_back({"lone surrogate escape", R"({"Money":"5","x":"\ud800"})", {}});
    out.push_back(
        {"NUL escape in a value", R"({"Money":"5","itemlist_1":"[\"a\u0000b\"]"})", {{"Money", "5"}}});
    out.push_back({"escaped NUL in a value",
                   R"({"itemlist_1":"[\"a\\u0000b\"]"})",
                   {{"itemlist_1", R"(["a\u0000b"])"}}});
    return out;
}

// Files of many megabytes or nesting levels, kept apart because they take the longest.
inline std::vector<Damage> HugeFiles() {
    std::vector<Damage> out;
    out.push_back({"huge string member",
                   "{\"Money\":\"5\",\"big\":\"" + std::string(10 << 20, 'a') + "\"}",
                   {{"Money", "5"}}});
    out.push_back({"huge string under a game key",
                   "{\"itemlist_1\":\"\\\"" + std::string(1 << 20, 'a') + "\\\"\"}",
                   {}});
    out.push_back(
        {"deeply nested value text",
         "{\"Money\":\"5\",\"inventory\":\"" + std::string(100000, '[') + std::string(100000, ']') + "\"}",
         {{"Money", "5"}}});
    out.push_back({"deeply nested top level", std::string(200000, '['), {}});
    out.push_back({"deeply nested object", std::string(100000, '{').insert(1, "\"a\":"), {}});
    return out;
}

// Value texts of every kind but `kind`, plus texts of no kind the game reads.
inline std::vector<std::string> WrongTexts(Kind kind) {
    const std::vector<std::pair<Kind, std::string>> byKind = {
        {Kind::Int, "5"},
        {Kind::Bool, "true"},
        {Kind::TextList, R"(["a","b"])"},
        {Kind::IntDict, R"({"a":1})"},
        {Kind::StateDict, R"({"a":2})"},
        {Kind::Stack, R"([{"Item1":"a","Item2":1}])"},
        {Kind::Grid, "[[true,false]]"},
    };
    std::vector<std::string> out = {
        R"("text")",
        "null",
        "1.5",
        "4294967296",
        "-9999999999999",
        "1e300",
        "{",
        "",
        "[[true],[true,false]]",
        R"([{"Item1":"a"}])",
        R"([{"Item1":1,"Item2":"a"}])",
        R"({"a":"b"})",
        R"([1,"a"])",
        "[[1,0]]",
        "\"5\"",
    };
    for (const auto& [k, text] : byKind) {
        const bool sameShape = k == kind || (kind == Kind::IntDict && k == Kind::StateDict) ||
                               (kind == Kind::StateDict && k == Kind::IntDict);
        if (!sameShape) out.push_back(text);
    }
    return out;
}

}  // namespace damaged_save
