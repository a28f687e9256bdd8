/*
 * Runs the content check on a temporary copy of the game's content and looks for the fault that a
 * deliberate edit should cause. The fixture registers the component types and makes the copy, Edit
 * rewrites one JSON file in it, and Faults runs the check and collects the messages as text. The
 * unedited copy must give no fault at all, which is what lets the other tests put a fault down to
 * their edit. Object and Component find the place to change by name and type, so the edits survive
 * a reordering of the files.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "analytics/register_analytics_types.hpp"
#include "engine/content/content_check.hpp"
#include "engine/content/content_error.hpp"
#include "framework/register_framework_types.hpp"
#include "game/register_game_types.hpp"

// The level data rules of the content check, on a copy of the game's content with one
// fault put in at a time.
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class LevelRules : public ::testing::Test {
protected:
    // The component types are registered here because the check needs to know them to judge the
    // scene files. Process id and test name make the directory unique, so tests running side by
    // side do not share a copy, and anything left under the same name is removed before copying.
    LevelRules() {
        Quorvanta::Lite::RegisterFrameworkTypes();
        Quorvanta::Analytics::RegisterAnalyticsTypes();
        game::RegisterGameTypes();
        _dir = fs::temp_directory_path() / ("trowel-rules-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::copy(fs::path(TROWEL_TEST_DATA_DIR) / ".." / ".." / "content", _dir, fs::copy_options::recursive);
    }
    ~LevelRules() override {
        // With an error code, a failed removal is ignored instead of thrown; an exception leaving
        // a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    void Edit(const std::string& file, const std::function<void(json&)>& change) {
        const fs::path path = _dir / (file + ".json");
        // The reader lives in its own block so that the file is closed before it is opened again
        // for writing.
        json data;
        {
            std::ifstream in(path);
            // The last argument lets the parser skip comments in the file. They are lost when the
            // file is written back, which is harmless in a copy.
            data = json::parse(in, nullptr, true, true);
        }
        change(data);
        std::ofstream(path) << data.dump(1);
    }

    // The object at a path of names in a scene file.
    static json& Object(json& scene, std::initializer_list<std::string> names) {
        // Goes down one level per name: the first is sought among the scene's objects, each
        // further one among the children of the last match. If siblings share a name, the last of
        // them wins. At least one name is required, since found starts as null. The result refers
        // into the scene, so changing it changes the data that Edit writes.
        json* list = &scene["objects"];
        json* found = nullptr;
        for (const std::string& name : names) {
            if (found) list = &found->at("children");
            found = nullptr;
            for (json& o : *list)
                if (o.value("name", "") == name) found = &o;
            // A missing name throws, so a test whose edit no longer fits the content fails at once
            // instead of checking an unbroken copy.
            if (!found) throw std::runtime_error("no object " + name);
        }
        return *found;
    }

    // Takes the first component of the type and throws if there is none, for the same reason as
    // Object.
    static json& Component(json& object, const std::string& type) {
        for (json& c : object["components"])
            if (c["type"] == type) return c;
        throw std::runtime_error("no component " + type);
    }

    // Every fault is gathered, not just the first, so one run can confirm several broken rules.
    std::vector<std::string> Faults() const {
        std::vector<std::string> out;
        for (const auto& fault : engine::CheckContent(_dir)) out.push_back(fault.what());
        return out;
    }

    // Looks for part of a message, so a test may leave out the file name or the end of the text.
    static bool Has(const std::vector<std::string>& faults, const std::string& text) {
        for (const auto& f : faults)
            if (f.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path _dir;
};

TEST_F(LevelRules, TheGamesContentKeepsEveryRule) {
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(LevelRules, EachBrokenRuleIsNamedWithItsFileAndObject) {
    // The edits break unrelated rules in several files at once, and a single check must report
    // them all; one fault must not hide another.
    Edit("Scenes/Level1", [](json& s) {
        Object(s, {"Cameras", "Player Camera"})["name"] = "Follow Camera";
        Component(Object(s, {"Conveyors", "CleanBelt"}), "ConveyorSystem")["fields"]["inventoryRenderer"] =
            "Conveyors/TrashBin#InventoryRenderer";
        Component(Object(s, {"Zones", "UpgradeZone"}), "ZoneBase")["fields"]["zoneType"] = "Dig";
        // The destination is renamed in both places, the object and its id field. The second
        // lookup has to use the new name because the first line has already changed it.
        Object(s, {"Destinations", "exit"})["name"] = "gate";
        Component(Object(s, {"Destinations", "gate"}), "GPSDestination")["fields"]["id"] = "gate";
    });
    Edit("Scenes/Level2", [](json& s) {
        // Leaves 2 times 2, so 4 cells for 10 finds.
        Component(Object(s, {"Zones", "DigZone1"}), "DigZone")["fields"]["dimensions"] = {2, 2};
    });
    Edit("Scenes/Level3", [](json& s) {
        // The id belongs to a zone in Level1, so this rule holds across scenes, not only within
        // one.
        Component(Object(s, {"Zones", "DigZone1"}), "DigZone")["fields"]["uniqueId"] = "level1_dig1";
        Component(Object(s, {"Museum", "Exhibit3"}), "DonateZone")["fields"]["acceptedItemId"] = "Coin";
    });
    Edit("Templates/Items/Can", [](json& t) {
        auto& components = t["components"];
        for (auto it = components.begin(); it != components.end(); ++it)
            if ((*it)["type"] == "ConveyorTransportable") {
                // Erasing invalidates the iterator, so the loop has to stop right here.
                components.erase(it);
                break;
            }
    });
    const auto faults = Faults();
    const std::string dump = testing::PrintToString(faults);
    EXPECT_TRUE(Has(faults, "Scenes/Level1.json: level 1 needs a virtual camera named \"Player Camera\""))
        << dump;
    EXPECT_TRUE(Has(faults,
                    "Scenes/Level1.json: Zones/CleanZone: cleanOutput: the clean belt must end in the "
                    "display of a pickup zone"))
        << dump;
    EXPECT_TRUE(
        Has(faults, "Scenes/Level1.json: Zones/UpgradeZone: zoneType: a zone of type Dig must be a DigZone"))
        << dump;
    EXPECT_TRUE(Has(faults, "needs the destination \"exit\"")) << dump;
    EXPECT_TRUE(Has(faults, "Scenes/Level2.json: level 2 has 4 soil cells for 10 finds")) << dump;
    EXPECT_TRUE(Has(faults,
                    "Scenes/Level3.json: Zones/DigZone1: uniqueId: \"level1_dig1\" is also used in "
                    "Scenes/Level1.json"))
        << dump;
    EXPECT_TRUE(Has(faults, "level 3 needs a DonateZone for its collectable \"GoldCoin\"")) << dump;
    EXPECT_TRUE(Has(faults, "the template of \"Can\" rides the belts and needs a ConveyorTransportable"))
        << dump;
    // Levels without a tutorial need none of its destinations.
    EXPECT_FALSE(Has(faults, "Scenes/Level3.json: the tutorial")) << dump;
}

TEST_F(LevelRules, AnExhibitNeedsEnoughFindsOfItsCollectable) {
    // The exhibit still has 5 pieces while the level now lists 3, so it could never be finished.
    Edit("Catalogues/LevelDatabase", [](json& d) { d["fields"]["Levels"][0]["LevelItems"][0]["Count"] = 3; });
    const auto faults = Faults();
    EXPECT_TRUE(Has(faults,
                    "Scenes/Level1.json: Museum/Exhibit1: museumItemTemplate: the exhibit has 5 pieces "
                    "but level 1 lists only 3 \"VasePiece\""))
        << testing::PrintToString(faults);
}

// The level-design rules, one broken copy each: the fault names the file, the object (when
// there is one) and the field.
struct DesignCase {
    const char* name;
    const char* file;
    // Applied by Edit to a fresh copy, to the file named above without its extension.
    std::function<void(json&)> change;
    const char* fault;
};

TEST_F(LevelRules, EachLevelDesignRuleRefusesItsBrokenCopy) {
    // The case lambdas for the gates hold this helper by reference, so it is declared before them
    // and lives as long as the array.
    auto gateFields = [](json& scene, const char* gate) -> json& {
        return Component(Object(scene, {"Unlockables", gate}), "UnlockableObject")["fields"];
    };
    const DesignCase cases[] = {
        {"a find past its item's variants", "Catalogues/LevelDatabase",
         [](json& d) { d["fields"]["Levels"][0]["LevelItems"][0]["Count"] = 6; },
         "Catalogues/LevelDatabase.json: Levels[0].LevelItems[0].Count: level 1 turns up 6 finds with piece "
         "indexes, but \"VasePiece\" has only 5 variants: the later finds are invisible"},
        {"soil below the need", "Scenes/Level2",
         [](json& s) {
             // 3 times 3 gives 9 cells. For 10 finds the supply has to lie between 12 and 20.
             Component(Object(s, {"Zones", "DigZone1"}), "DigZone")["fields"]["dimensions"] = {3, 3};
         },
         "Scenes/Level2.json: Zones/DigZone1: dimensions: level 2 has 9 soil cells for 10 finds; the supply "
         "must lie between 1.2 and 2 times the finds"},
        {"soil far beyond the need", "Scenes/Level1",
         [](json& s) {
             // 5 times 4 gives 20 cells, more than the 16 that twice the 8 finds allow.
             Component(Object(s, {"Zones", "DigZone1"}), "DigZone")["fields"]["dimensions"] = {5, 4};
         },
         "Scenes/Level1.json: Zones/DigZone1: dimensions: level 1 has 20 soil cells for 8 finds"},
        {"a gate no purchase opens", "Scenes/Level1",
         [](json& s) {
             // A wall tagged as a gate is held to the gate rules although no unlockable refers to
             // it.
             Object(s, {"Level", "WallNorth"})["tag"] = "Gate";
         },
         "Scenes/Level1.json: Level/WallNorth: tag: the gate has no purchase that opens it"},
        {"a gate without a pad", "Scenes/Level3",
         [](json& s) {
             json& pad = Object(s, {"Unlockables", "Gate", "Locked", "Pad", "BuyPad"});
             // Removes the second component by position, so this case depends on the order of the
             // components on the pad.
             pad["components"].erase(1);
         },
         "Scenes/Level3.json: Unlockables/Gate: lockedObject: the gate Unlockables/Gate/Locked/Fence has no "
         "pad "
         "that buys it"},
        {"a needed gate dearer than the level earns", "Scenes/Level3",
         [&](json& s) { gateFields(s, "Gate")["unlockRequirements"]["money"] = 5000; },
         "Scenes/Level3.json: Unlockables/Gate: unlockRequirements.money: level 3 holds too few soil cells "
         "without buying its gates, but they cost 5000 while the level's exhibits pay 1800 in 300 s"},
        {"an exit behind a gate dearer than the level earns", "Scenes/Level5",
         [&](json& s) { gateFields(s, "Portcullis")["unlockRequirements"]["money"] = 9000; },
         "Scenes/Level5.json: Unlockables/Fence: unlockRequirements.money: level 5's exit is out of reach "
         "without buying its gates, but they cost 9250 while the level's exhibits pay 6000 in 300 s"},
        {"an exit no purchase brings within reach", "Scenes/Level5",
         [](json& s) {
             // Moves the exit so far out that buying every gate does not help. The message differs
             // from that of the dear Portcullis, where the exit can be reached but the gates cost
             // 9250 in all and the exhibits pay 6000.
             Object(s, {"Zones", "Exit"})["transform"]["position"] = {40, 0, 0};
         },
         "Scenes/Level5.json: level 5 cannot be finished even with every gate bought: 24 soil cells within "
         "reach for 8 pieces, the exit out of reach"},
    };
    for (const DesignCase& c : cases) {
        // Adds the name of the case to a failure, since all cases share the same check.
        SCOPED_TRACE(c.name);
        // Starts each case from the unbroken content; otherwise the faults of earlier cases would
        // pile up, and a message could come from the wrong edit.
        fs::remove_all(_dir);
        fs::copy(fs::path(TROWEL_TEST_DATA_DIR) / ".." / ".." / "content", _dir, fs::copy_options::recursive);
        Edit(c.file, c.change);
        const auto faults = Faults();
        // Only the expected text is required, as one edit may break further rules at the same
        // time.
        EXPECT_TRUE(Has(faults, c.fault)) << testing::PrintToString(faults);
    }
}

}  // namespace
