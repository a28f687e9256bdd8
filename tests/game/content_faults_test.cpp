/*
 * Runs one parameterized test over a table of edits to scene and catalogue JSON. The fixture
 * copies the content tree into a temporary directory for the case, Edit rewrites one file there,
 * and then CheckContent and a fresh engine each read that same copy. Helpers locate the node to
 * change by its name and throw when it is missing, so a case whose target has been renamed fails
 * instead of running on unchanged content. The data directory is deliberately left uncreated,
 * because its existence afterwards is the sign that the game wrote something.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analytics/register_analytics_types.hpp"
#include "engine/content/content_check.hpp"
#include "engine/content/content_error.hpp"
#include "engine/content/content_store.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "framework/register_framework_types.hpp"
#include "game/register_game_types.hpp"

// Data faults that leave a level unplayable, each put into a copy of the game's content: the
// content check reports it, and the game refuses the scene with the very same message before
// it writes anything.
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Follows a path of object names, one level for each name: {"Conveyors", "TrashBelt"} searches the
// top-level objects first and then the children of Conveyors. At least one name is required, since
// an empty path leaves nothing to return. The result refers into the scene, so it must not be used
// after the array holding it has changed.
json& Object(json& scene, std::initializer_list<std::string> names) {
    json* list = &scene["objects"];
    json* found = nullptr;
    for (const std::string& name : names) {
        // at() throws if the object found so far has no children, whereas operator[] would add an
        // empty member to the scene.
        if (found) list = &found->at("children");
        found = nullptr;
        // The search does not stop at a match, so among siblings of the same name the last one is
        // taken.
        for (json& o : *list)
            if (o.value("name", "") == name) found = &o;
        if (!found) throw std::runtime_error("no object " + name);
    }
    return *found;
}

// Gives the fields of the first component of that type as a reference, so that a case can assign
// to them or erase from them in place. A component without fields gets a null member here, which
// turns into an object on the first assignment by key.
json& Fields(json& object, const std::string& type) {
    for (json& c : object["components"])
        if (c["type"] == type) return c["fields"];
    throw std::runtime_error("no component " + type);
}

// Matches the id exactly, case included, and returns the entry inside the catalogue so that edits
// reach the data that is written back.
json& Stat(json& catalogue, const std::string& id) {
    for (json& stat : catalogue["fields"]["Stats"])
        if (stat["StatId"] == id) return stat;
    throw std::runtime_error("no stat " + id);
}

// Takes out the first component of that type and leaves others of the same type in place.
void RemoveComponent(json& object, const std::string& type) {
    json& components = object["components"];
    for (auto it = components.begin(); it != components.end(); ++it)
        if ((*it)["type"] == type) {
            // Erasing invalidates the iterator, so the function has to return before the loop
            // advances it.
            components.erase(it);
            return;
        }
    throw std::runtime_error("no component " + type);
}

// Searches the top-level objects only; an object nested under children is reported as missing.
void RemoveObject(json& scene, const std::string& name) {
    json& objects = scene["objects"];
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if ((*it).value("name", "") == name) {
            objects.erase(it);
            return;
        }
    throw std::runtime_error("no object " + name);
}

struct FaultCase {
    // Becomes part of both the test name and the directory name, so it must be unique and hold
    // nothing but letters, digits and underscores.
    const char* name;
    // Path below the content directory without its extension; Edit appends ".json".
    const char* file;
    // Changes the parsed file in place. It runs once, before either reader opens the copy.
    std::function<void(json&)> edit;
    int scene;          // the build index the game loads
    const char* fault;  // the message both give
};

// Messages are compared whole, so a change of wording, number format or object path in a check has
// to be repeated here. Indices in a path count from 0 while tiers in the text count from 1, which
// is why UpgradeTiers[1] is reported as tier 2. Catalogue cases load scene 1, yet their message
// starts with the catalogue's file and not with the scene's.
const FaultCase kCases[] = {
    {"NoInstallers", "Scenes/Level1", [](json& s) { RemoveObject(s, "Composition"); }, 1,
     "Scenes/Level1.json: Services: GameManager needs Quorvanta::Lite::Utils::ISaveSystem, which is not "
     "bound"},
    // The other installers' binding steps would already have created their stores.
    {"NoAnalyticsInstaller", "Scenes/Level2",
     [](json& s) { RemoveComponent(Object(s, {"Composition"}), "Quorvanta.GameName.AnalyticsInstaller"); }, 2,
     "Scenes/Level2.json: Services: LevelManager needs Quorvanta::Analytics::AnalyticsManager, which is not "
     "bound"},
    {"NoGameInstaller", "Scenes/Level5",
     [](json& s) { RemoveComponent(Object(s, {"Composition"}), "Quorvanta.GameName.GameInstaller"); }, 5,
     "Scenes/Level5.json: Services: GameManager needs Quorvanta::Lite::Utils::ISaveSystem, which is not "
     "bound"},
    {"InstallerWithoutItsGps", "Scenes/Level1",
     [](json& s) { Fields(Object(s, {"Composition"}), "Installer").erase("gps"); }, 1,
     "Scenes/Level1.json: Composition: gps: is not set"},
    {"InstallersTwice", "Scenes/Level3",
     [](json& s) {
         // A deep copy, so renaming it leaves the original alone, and it stays valid when
         // push_back moves the array's elements.
         json twin = Object(s, {"Composition"});
         twin["name"] = "Composition2";
         s["objects"].push_back(twin);
     },
     3, "Scenes/Level3.json: Composition2: Quorvanta::Lite::Utils::ISaveSystem is bound twice"},
    {"BeltWithoutBlocksOrDuration", "Scenes/Level1",
     [](json& s) {
         // Two faults on one belt: the game's message names the first, the missing blocks, and
         // says nothing of the duration.
         json& belt = Fields(Object(s, {"Conveyors", "TrashBelt"}), "ConveyorSystem");
         belt["_blocks"] = json::array();
         belt["_duration"] = 0;
     },
     1, "Scenes/Level1.json: Conveyors/TrashBelt: _blocks: the belt has no blocks"},
    {"BeltWithANegativeDuration", "Scenes/Level1",
     [](json& s) {
         Fields(Object(s, {"Conveyors", "TrashBelt"}), "ConveyorSystem")["_duration"] = -1;
     },
     1, "Scenes/Level1.json: Conveyors/TrashBelt: _duration: must be greater than 0, is -1"},
    {"BeltWithoutSpeed", "Scenes/Level1",
     [](json& s) {
         Fields(Object(s, {"Conveyors", "TrashBelt"}), "ConveyorSystem")["_conveyorSpeed"] = 0;
     },
     1, "Scenes/Level1.json: Conveyors/TrashBelt: _conveyorSpeed: must be greater than 0, is 0"},
    {"HoldingBlockWithoutWait", "Scenes/Level1",
     [](json& s) {
         // The message gives a block by its place on the belt, so Inspect, the second block,
         // appears as _blocks[1] and not by its object name.
         Fields(Object(s, {"Conveyors", "CleanBelt", "Inspect"}), "WaiterBlock")["_duration"] = 0;
     },
     1, "Scenes/Level1.json: Conveyors/CleanBelt: _blocks[1]: _duration: must be greater than 0, is 0"},
    {"MoverBlockWithoutLength", "Scenes/Level2",
     [](json& s) {
         Fields(Object(s, {"Conveyors", "TrashBelt", "Chute"}), "MoverBlock")["_length"] = -2;
     },
     2, "Scenes/Level2.json: Conveyors/TrashBelt: _blocks[0]: _length: must be greater than 0, is -2"},
    {"BeltThatNeverDelivers", "Scenes/Level1",
     [](json& s) {
         // A positive duration is not enough, since 1e9 seconds would keep an item riding for over
         // thirty years. The upper limit of 600 catches it.
         Fields(Object(s, {"Conveyors", "CleanBelt"}), "ConveyorSystem")["_duration"] = 1e9;
     },
     1, "Scenes/Level1.json: Conveyors/CleanBelt: _duration: must be at most 600 seconds, is 1e+09"},
    {"PlayerFrozenInDigFields", "Scenes/Level1",
     [](json& s) { Fields(Object(s, {"Player"}), "Player")["digZoneSpeedMultiplier"] = 0; }, 1,
     "Scenes/Level1.json: Player: digZoneSpeedMultiplier: must be greater than 0 and at most 100, is "
     "0.000000"},
    {"BootThatNeverSwitches", "Scenes/Boot",
     [](json& s) {
         // The boot check prints its seconds with six decimals, where the belt check above prints
         // the same 1e9 as 1e+09.
         Fields(Object(s, {"Splash"}), "Quorvanta.Lite.Bootstrap.LoadGameScene")["_forceLoadTime"] = 1e9;
     },
     0, "Scenes/Boot.json: Splash: _forceLoadTime: must be between 0 and 60 seconds, is 1000000000.000000"},
    {"BootWaitingBackwards", "Scenes/Boot",
     [](json& s) {
         Fields(Object(s, {"Splash"}),
                "Quorvanta.Lite.Bootstrap.LoadGameScene")["_waitTimeAfterVideoHasEnded"] = -1;
     },
     0,
     "Scenes/Boot.json: Splash: _waitTimeAfterVideoHasEnded: must be between 0 and 60 seconds, is -1.000000"},
    {"DigFieldWithoutSoil", "Scenes/Level1",
     [](json& s) {
         Fields(Object(s, {"Zones", "DigZone1"}), "DigZone").erase("soilObject");
     },
     1, "Scenes/Level1.json: Zones/DigZone1: soilObject: the field needs a soil template"},
    {"HugeDigField", "Scenes/Level1",
     [](json& s) {
         // 100000 x 100000 is ten thousand million cells, more than a 32-bit int can count, so
         // each side is limited by itself instead of their product.
         Fields(Object(s, {"Zones", "DigZone1"}), "DigZone")["dimensions"] = {100000, 100000};
     },
     1,
     "Scenes/Level1.json: Zones/DigZone1: dimensions: each side must be between 1 and 64 cells, is 100000 x "
     "100000"},
    {"EmptyDigField", "Scenes/Level1",
     [](json& s) {
         // One side out of range is enough, although the other, 4, is allowed.
         Fields(Object(s, {"Zones", "DigZone1"}), "DigZone")["dimensions"] = {0, 4};
     },
     1, "Scenes/Level1.json: Zones/DigZone1: dimensions: each side must be between 1 and 64 cells, is 0 x 4"},
    {"NoLevelCatalogue", "Scenes/Level1",
     [](json& s) { Fields(Object(s, {"Services"}), "LevelManager").erase("levelDatabase"); }, 1,
     "Scenes/Level1.json: Services: levelDatabase: the level manager needs the level catalogue"},
    {"NegativeUnlockPrice", "Scenes/Level3",
     [](json& s) {
         Fields(Object(s, {"Unlockables", "Gate"}), "UnlockableObject")["unlockRequirements"]["money"] = -30;
     },
     3, "Scenes/Level3.json: Unlockables/Gate: unlockRequirements.money: a price cannot be negative"},
    {"BootSceneLoadsItself", "Scenes/Boot",
     [](json& s) {
         // Index 0 is the boot scene itself, so this value would make it load itself over and
         // over.
         Fields(Object(s, {"Splash"}), "Quorvanta.Lite.Bootstrap.LoadGameScene")["_sceneToLoad"] = 0;
     },
     0,
     "Scenes/Boot.json: Splash: _sceneToLoad: must be a scene of the build other than the boot scene (1 to "
     "5), "
     "is 0"},
    {"BootSceneLoadsNothing", "Scenes/Boot",
     [](json& s) {
         // The last scene of the build has index 5, so 9 leads nowhere.
         Fields(Object(s, {"Splash"}), "Quorvanta.Lite.Bootstrap.LoadGameScene")["_sceneToLoad"] = 9;
     },
     0,
     "Scenes/Boot.json: Splash: _sceneToLoad: must be a scene of the build other than the boot scene (1 to "
     "5), "
     "is 9"},
    {"NoCarryingCapacity", "Catalogues/StatDatabase",
     [](json& d) { Stat(d, "CarryingCapacity")["BaseValue"] = 0; }, 1,
     "Catalogues/StatDatabase.json: Stats[2].BaseValue: must be greater than 0 and at most 10000, is 0"},
    {"NegativeWalkingSpeed", "Catalogues/StatDatabase",
     [](json& d) { Stat(d, "WalkingSpeed")["BaseValue"] = -4; }, 1,
     "Catalogues/StatDatabase.json: Stats[0].BaseValue: must be greater than 0 and at most 10000, is -4"},
    {"UpgradeThatStopsThePlayer", "Catalogues/StatDatabase",
     [](json& d) { Stat(d, "WalkingSpeed")["UpgradeTiers"][1]["value"] = -1.5; }, 1,
     "Catalogues/StatDatabase.json: Stats[0].UpgradeTiers[1].value: tier 2 brings WalkingSpeed to -1.4000001; "
     "it "
     "must stay greater than 0 and at most 10000"},
    {"UpgradeThatEndsTheActionWait", "Catalogues/StatDatabase",
     [](json& d) { Stat(d, "ActionSpeed")["UpgradeTiers"][3]["value"] = 0.9; }, 1,
     "Catalogues/StatDatabase.json: Stats[1].UpgradeTiers[3].value: tier 4 brings ActionSpeed to -0.25; "
     "it "
     "must stay greater than 0 and at most 10000"},
    {"BackpackHoldingNothing", "Catalogues/StatDatabase",
     [](json& d) {
         // 0.4 passes the test for a base value greater than 0, but the capacity it yields is 0
         // items. That is why the message differs from the one for a base value of 0.
         Stat(d, "CarryingCapacity")["BaseValue"] = 0.4;
         // With the tiers gone, the base value is the only thing left that can be at fault.
         Stat(d, "CarryingCapacity")["UpgradeTiers"] = json::array();
     },
     1,
     "Catalogues/StatDatabase.json: Stats[2].BaseValue: brings CarryingCapacity to 0; it must stay at least "
     "1 "
     "and at most 10000"},
    {"UpgradeThatEmptiesTheBackpack", "Catalogues/StatDatabase",
     [](json& d) { Stat(d, "CarryingCapacity")["UpgradeTiers"][0]["value"] = -5; }, 1,
     "Catalogues/StatDatabase.json: Stats[2].UpgradeTiers[0].value: tier 1 brings CarryingCapacity to 0; it "
     "must "
     "stay at least 1 and at most 10000"},
    {"DuplicateStatId", "Catalogues/StatDatabase",
     [](json& d) { d["fields"]["Stats"].push_back(d["fields"]["Stats"][0]); }, 1,
     "Catalogues/StatDatabase.json: Stats[3].StatId: stat id \"WalkingSpeed\" is used twice"},
    {"NoSoilItem", "Catalogues/ItemDatabase",
     [](json& d) {
         json& items = d["fields"]["Items"];
         for (auto it = items.begin(); it != items.end(); ++it)
             if ((*it)["Id"] == "Soil") {
                 // The iterator is invalid after the erase, so the loop must end here.
                 items.erase(it);
                 break;
             }
     },
     1, "Catalogues/ItemDatabase.json: Items: the catalogue needs the item \"Soil\" that digging yields"},
    {"DuplicateItemId", "Catalogues/ItemDatabase",
     [](json& d) { d["fields"]["Items"].push_back(d["fields"]["Items"][0]); }, 1,
     "Catalogues/ItemDatabase.json: Items[10].Id: item id \"Soil\" is used twice (ids ignore case)"},
    {"NegativeYield", "Catalogues/LevelDatabase", [](json& d) { d["fields"]["baseYield"] = -15; }, 1,
     "Catalogues/LevelDatabase.json: baseYield: a yield cannot be negative, is -15"},
    {"NegativeMultiplier", "Catalogues/LevelDatabase", [](json& d) { d["fields"]["relicMultiplier"] = -0.5; },
     1, "Catalogues/LevelDatabase.json: relicMultiplier: a yield cannot be negative, is -0.5"},
    {"HugeFindCount", "Catalogues/LevelDatabase",
     [](json& d) { d["fields"]["Levels"][0]["LevelItems"][0]["Count"] = 2000000000; }, 1,
     "Catalogues/LevelDatabase.json: Levels[0].LevelItems[0].Count: must be between 0 and 10000, is "
     "2000000000"},
    {"MultiplierBeyondFloat", "Catalogues/LevelDatabase",
     [](json& d) { d["fields"]["relicMultiplier"] = 1e39; }, 1,
     "Catalogues/LevelDatabase.json: Quorvanta.GameName.LevelDatabase.relicMultiplier: 1e+39 is out of "
     "range"},
};

// gtest builds a new fixture for each case, so no case sees the edits of another.
class ContentFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    ContentFaults() {
        Quorvanta::Lite::RegisterFrameworkTypes();
        Quorvanta::Analytics::RegisterAnalyticsTypes();
        game::RegisterGameTypes();
        // The process id keeps test processes running side by side apart, and the case name
        // separates cases within one process.
        _dir = fs::temp_directory_path() /
               ("trowel-faults-" + std::to_string(::getpid()) + "-" + GetParam().name);
        // Leftovers of an earlier run with the same process id would make the copy below fail,
        // because fs::copy does not overwrite existing files by default.
        fs::remove_all(_dir);
        // fs::copy creates the content directory itself but not the parent it lies in.
        fs::create_directories(_dir);
        fs::copy(fs::path(TROWEL_TEST_DATA_DIR) / ".." / ".." / "content", _dir / "content",
                 fs::copy_options::recursive);
        _previous = engine::Application::persistentDataPath();
        // This directory is only named here, not created; the test later expects it still to be
        // absent.
        engine::Application::SetPersistentDataPath((_dir / "data").string());
    }
    ~ContentFaults() override {
        engine::Application::SetPersistentDataPath(_previous);
        // Errors go into ec, so a failed cleanup does not throw out of the destructor.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    void Edit(const std::string& file, const std::function<void(json&)>& change) const {
        const fs::path path = _dir / "content" / (file + ".json");
        json data;
        {
            // The inner block closes the file for reading before it is opened again for writing.
            std::ifstream in(path);
            // The last two arguments let parse errors throw and make the parser skip comments in
            // the content files.
            data = json::parse(in, nullptr, true, true);
        }
        change(data);
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before anything reads it.
        std::ofstream(path) << data.dump(1);
    }

    fs::path _dir;
    std::string _previous;
};

TEST_P(ContentFaults, TheCheckAndTheGameRefuseItAlike) {
    const FaultCase& c = GetParam();
    Edit(c.file, c.edit);

    // One edit can cause several faults, so all of them are kept and the game's single message has
    // to be among them.
    std::vector<std::string> faults;
    for (const auto& fault : engine::CheckContent(_dir / "content")) faults.push_back(fault.what());
    ASSERT_FALSE(faults.empty());

    // Stays empty if the load succeeds, which the assertion after the block reports as a failure.
    std::string refusal;
    {
        engine::Engine engine;
        engine.GetSubsystem<engine::ContentStore>().SetRoot(_dir / "content");
        // Only a ContentError counts as a refusal; an exception of another type leaves the test
        // body and fails the case.
        try {
            engine.GetSubsystem<engine::SceneManagerSystem>().LoadNow(c.scene, engine::LoadSceneMode::Single);
        } catch (const engine::ContentError& e) {
            refusal = e.what();
        }
    }
    ASSERT_FALSE(refusal.empty()) << "the game played on";
    EXPECT_NE(std::find(faults.begin(), faults.end(), refusal), faults.end())
        << refusal << "\nnot among\n"
        << testing::PrintToString(faults);
    EXPECT_EQ(refusal, c.fault);
    // The engine has been destroyed by now, so anything written while it shut down would be
    // noticed as well.
    EXPECT_FALSE(fs::exists(_dir / "data")) << "the refused game wrote its data";
}

// The generator turns the case's name into the last part of the test name, so a single fault can
// be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, ContentFaults, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
