/*
 * Cross-checks the item catalogue, the level catalogue and the scenes of the build, and appends a
 * ContentError for each mismatch. Two rules compare the catalogues with each other; the third
 * builds each playable scene dormant and holds it against its level entry. The rules share no
 * state, but the scene rule carries one set of ids through all its scenes to find duplicates
 * between them. A rule returns without a fault when an asset it needs is absent or has another
 * type.
 */
#include "game/data/catalogue_rules.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/camera/virtual_camera.hpp"
#include "engine/content/build_settings.hpp"
#include "engine/content/content_check.hpp"
#include "engine/content/content_store.hpp"
#include "engine/content/object_path.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "game/conveyor/conveyor_system.hpp"
#include "game/conveyor/conveyor_transportable.hpp"
#include "game/data/dormant_scene.hpp"
#include "game/data/item_database.hpp"
#include "game/data/level_database.hpp"
#include "game/display/backpack_item.hpp"
#include "game/guidance/gps_destination.hpp"
#include "game/guidance/tutorial_activator.hpp"
#include "game/museum/donate_zone.hpp"
#include "game/museum/museum_item.hpp"
#include "game/unlockables/unlockable_base.hpp"
#include "game/zones/clean_zone.hpp"
#include "game/zones/dig_zone.hpp"
#include "game/zones/pickup_zone.hpp"

namespace Quorvanta::GameName {
namespace {

// Store paths; the rules add ".json" to them to name the file in a fault.
constexpr const char* kItems = "Catalogues/ItemDatabase";
constexpr const char* kLevels = "Catalogues/LevelDatabase";

void CheckLevelItems(engine::ContentStore& store, std::vector<engine::ContentError>& faults) {
    if (!store.Exists(kItems) || !store.Exists(kLevels)) return;
    const auto* items = dynamic_cast<const ItemDatabase*>(store.LoadAsset(kItems));
    const auto* levels = dynamic_cast<const LevelDatabase*>(store.LoadAsset(kLevels));
    if (!items || !levels) return;
    const std::string file = std::string(kLevels) + ".json";
    for (size_t i = 0; i < levels->Levels.size(); ++i) {
        const DataObjects::Level& level = levels->Levels[i];
        const std::string at = "Levels[" + std::to_string(i) + "]";
        if (!items->GetItem(level.CollectableId))
            faults.emplace_back(file, "", at + ".CollectableId",
                                "no item \"" + level.CollectableId + "\" in " + kItems);
        for (size_t j = 0; j < level.LevelItems.size(); ++j) {
            const std::string& id = level.LevelItems[j].ItemId;
            // "Trash" is accepted as a word of its own, in exactly this spelling, and needs no
            // catalogue item with that id. Other ids go through GetItem, which ignores case.
            if (id == "Trash" || items->GetItem(id)) continue;
            faults.emplace_back(file, "", at + ".LevelItems[" + std::to_string(j) + "].ItemId",
                                "no item \"" + id + "\" in " + kItems);
        }
    }
}

// Items that can come out of the cleaning station: the finds of the level lists and trash.
bool RidesBelts(const DataObjects::Item& item, const LevelDatabase& levels) {
    // Trash counts as riding even when no level lists it by id.
    if (item.ItemType == DataObjects::ItemType::Trash) return true;
    // ItemId() is already lower case, so the entry's id is lowered too; comparing it raw would
    // miss a find written with capitals.
    for (const auto& level : levels.Levels)
        for (const auto& entry : level.LevelItems)
            if (DataObjects::ToLowerId(entry.ItemId) == item.ItemId()) return true;
    return false;
}

// Checks only staticTemplate. Each item needs a BackpackItem on it, while ConveyorTransportable is
// asked only of items that RidesBelts picks out, so one template can yield two faults.
void CheckItemTemplates(engine::ContentStore& store, std::vector<engine::ContentError>& faults) {
    if (!store.Exists(kItems) || !store.Exists(kLevels)) return;
    const auto* items = dynamic_cast<const ItemDatabase*>(store.LoadAsset(kItems));
    const auto* levels = dynamic_cast<const LevelDatabase*>(store.LoadAsset(kLevels));
    if (!items || !levels) return;
    const std::string file = std::string(kItems) + ".json";
    for (size_t i = 0; i < items->Items.size(); ++i) {
        const DataObjects::Item& item = items->Items[i];
        const std::string at = "Items[" + std::to_string(i) + "].staticTemplate";
        if (!item.staticTemplate) {
            faults.emplace_back(file, "", at, "item \"" + item.Id + "\" has no template");
            // The component checks below dereference the template, so an item without one must
            // stop here.
            continue;
        }
        if (!item.staticTemplate->GetComponent<BackpackItem>())
            faults.emplace_back(file, "", at, "the template of \"" + item.Id + "\" needs a BackpackItem");
        if (RidesBelts(item, *levels) && !item.staticTemplate->GetComponent<ConveyorTransportable>())
            faults.emplace_back(
                file, "", at,
                "the template of \"" + item.Id + "\" rides the belts and needs a ConveyorTransportable");
    }
}

// Counts the children of the template's piecesBase. A missing template or base gives 0, which the
// caller reports as an exhibit without pieces.
int ExhibitPieces(const DonateZone& zone) {
    if (!zone.museumItemTemplate || !zone.museumItemTemplate->piecesBase) return 0;
    return zone.museumItemTemplate->piecesBase->childCount();
}

// Entries that repeat an id add up: counts of 3 and 2 for the same item give 5.
int CountOf(const DataObjects::Level& level, const std::string& itemId) {
    int count = 0;
    for (const auto& entry : level.LevelItems)
        if (entry.ItemId == itemId) count += entry.Count;
    return count;
}

// Sums every entry, "Trash" included, because the total is compared with the soil cells of the
// whole level.
int TotalFinds(const DataObjects::Level& level) {
    int count = 0;
    for (const auto& entry : level.LevelItems) count += entry.Count;
    return count;
}

// Matched exactly against GPSDestination ids, and the names below against the names of the
// cameras' game objects; renaming one in a scene means changing it here as well.
constexpr const char* kTutorialDestinations[] = {"dig", "cleaning", "cleaning2", "museum", "exit", "money"};
constexpr const char* kTutorialCameras[] = {"DigTutorialCam",    "CleanTutorialCam1", "CleanTutorialCam2",
                                            "MuseumTutorialCam", "ExitTutorialCam",   "MoneyTutorialCam"};

// Save keys shared by every level: a dig field or an unlockable named twice in the build
// would share its stored state.
struct BuildWideIds {
    std::map<std::string, std::string> digZones;     // uniqueId -> file
    std::map<std::string, std::string> unlockables;  // unlockableId -> file
};

// Compares one dormant scene with its level entry. The ids gathered from earlier scenes come in
// through ids and this scene's are added, so the order of calls decides which file is named as the
// first user. Faults that concern the scene as a whole carry an empty object path.
void CheckLevelScene(const std::string& path, int levelNumber, const DataObjects::Level& level,
                     DormantScene& scene, BuildWideIds& ids, std::vector<engine::ContentError>& faults) {
    const std::string file = path + ".json";
    auto fault = [&](const std::string& object, const std::string& field, const std::string& message) {
        faults.emplace_back(file, object, field, message);
    };
    const std::string levelText = "level " + std::to_string(levelNumber);

    const DonateZone* donation = nullptr;
    // The first zone that accepts the collectable is the one measured; further zones with the same
    // item are not looked at.
    for (const DonateZone* zone : scene.All<DonateZone>())
        if (zone->acceptedItemId == level.CollectableId) {
            donation = zone;
            break;
        }
    if (!donation) {
        fault("", "", levelText + " needs a DonateZone for its collectable \"" + level.CollectableId + "\"");
    } else {
        const int pieces = ExhibitPieces(*donation);
        const std::string at = engine::ObjectPath(donation->gameObject());
        if (pieces == 0) fault(at, "museumItemTemplate", "the exhibit has no pieces");
        // An exhibit of 12 pieces needs a level list with at least 12 of the collectable, so a
        // list with 9 is a fault. With 0 pieces only the fault above is reported, unless the
        // listed count is negative.
        if (CountOf(level, level.CollectableId) < pieces)
            fault(at, "museumItemTemplate",
                  "the exhibit has " + std::to_string(pieces) + " pieces but " + levelText + " lists only " +
                      std::to_string(CountOf(level, level.CollectableId)) + " \"" + level.CollectableId +
                      "\"");
    }

    long long cells = 0;  // wide: a faulty field may be any size
    for (const DigZone* zone : scene.All<DigZone>()) {
        // Both factors are widened before the multiplication, since widening the product would
        // come too late to prevent an overflow. Fields of 10 by 10 and 5 by 4 add up to 120 cells,
        // enough for 120 finds.
        cells += static_cast<long long>(zone->dimensions.x) * static_cast<long long>(zone->dimensions.y);
        const std::string at = engine::ObjectPath(zone->gameObject());
        if (zone->uniqueId.empty()) {
            fault(at, "uniqueId", "a level's dig field needs an id, or it is full again after a restart");
        } else if (auto [it, added] = ids.digZones.emplace(zone->uniqueId, file); !added) {
            // emplace keeps the entry already there, so it->second is the file that used the id
            // first, which may be this same file. Empty ids never enter the map and so are not
            // reported as duplicates of each other.
            fault(at, "uniqueId", "\"" + zone->uniqueId + "\" is also used in " + it->second);
        }
    }
    if (cells < TotalFinds(level))
        fault("", "",
              levelText + " has " + std::to_string(cells) + " soil cells for " +
                  std::to_string(TotalFinds(level)) + " finds");

    for (const UnlockableBase* unlockable : scene.All<UnlockableBase>())
        if (auto [it, added] = ids.unlockables.emplace(unlockable->unlockableId, file); !added)
            fault(engine::ObjectPath(unlockable->gameObject()), "unlockableId",
                  "\"" + unlockable->unlockableId + "\" is also used in " + it->second);

    const auto pickups = scene.All<PickupZone>();
    for (const CleanZone* clean : scene.All<CleanZone>()) {
        const std::string at = engine::ObjectPath(clean->gameObject());
        if (!clean->cleanOutput || !clean->trashOutput) {
            // Names the belt that is missing; if both are, cleanOutput is named.
            fault(at, clean->cleanOutput ? "trashOutput" : "cleanOutput", "the clean zone needs both belts");
            // The shelf test below dereferences cleanOutput.
            continue;
        }
        // The belt and one pickup zone must refer to the same renderer object. The null test keeps
        // a belt without a display from matching a pickup zone without one.
        bool shelf = false;
        for (const PickupZone* pickup : pickups)
            shelf = shelf || (pickup->inventoryRenderer &&
                              pickup->inventoryRenderer.get() == clean->cleanOutput->inventoryRenderer.get());
        if (!shelf) fault(at, "cleanOutput", "the clean belt must end in the display of a pickup zone");
    }
    if (pickups.empty()) fault("", "", levelText + " needs a PickupZone");

    // Collected before the tutorial test because both the "Player Camera" rule and the tutorial
    // rule look names up here.
    std::set<std::string> cameras;
    for (const engine::VirtualCamera* camera : scene.All<engine::VirtualCamera>())
        cameras.insert(camera->gameObject().name());
    if (!cameras.count("Player Camera"))
        fault("", "", levelText + " needs a virtual camera named \"Player Camera\"");

    // A single activator with a phase other than Disabled makes the tutorial run in this scene.
    bool tutorial = false;
    for (const TutorialActivator* activator : scene.All<TutorialActivator>())
        tutorial = tutorial || activator->tutorialPhase != DataObjects::TutorialPhase::Disabled;
    // Leaves the function, so a check that applies to every level has to stand above this line.
    if (!tutorial) return;
    std::set<std::string> destinations;
    for (const GPSDestination* destination : scene.All<GPSDestination>())
        destinations.insert(destination->id);
    for (const char* id : kTutorialDestinations)
        if (!destinations.count(id))
            fault("", "", std::string("the tutorial runs here and needs the destination \"") + id + "\"");
    for (const char* id : kTutorialCameras)
        if (!cameras.count(id))
            fault("", "", std::string("the tutorial runs here and needs the virtual camera \"") + id + "\"");
}

void CheckLevelScenes(engine::ContentStore& store, std::vector<engine::ContentError>& faults) {
    if (!store.Exists(kLevels) || !store.Exists("build")) return;
    const auto* levels = dynamic_cast<const LevelDatabase*>(store.LoadAsset(kLevels));
    if (!levels) return;
    const engine::BuildSettings build = engine::BuildSettings::Load(store);
    // The first scene of the build is not a level, so 4 scenes mean 3 playable ones. The empty
    // case is split off because size() - 1 would wrap around to a huge number.
    const size_t playable = build.scenes.empty() ? 0 : build.scenes.size() - 1;
    // A mismatch is reported once, and the loop below still checks the pairs that do exist.
    if (levels->Levels.size() != playable)
        faults.emplace_back(std::string(kLevels) + ".json", "", "Levels",
                            std::to_string(levels->Levels.size()) + " levels for " +
                                std::to_string(playable) +
                                " playable scenes in build.json; scene n plays level n");
    // Lives outside the loop so that ids are compared across scenes.
    BuildWideIds ids;
    // Scene i belongs to Levels[i - 1]: scene 3 is checked against Levels[2]. Both bounds are
    // needed because the two lists may differ in length.
    for (size_t i = 1; i < build.scenes.size() && i <= levels->Levels.size(); ++i) {
        const std::string& path = build.scenes[i].path;
        if (!store.Exists(path) || store.IsBroken(path)) continue;
        // Unloaded at the end of each pass, before the next scene is built. Component pointers
        // taken from it must not outlive the pass, which is why ids holds strings only.
        DormantScene scene(store, path);
        CheckLevelScene(path, static_cast<int>(i), levels->Levels[i - 1], scene, ids, faults);
    }
}

}  // namespace

// Hands the three functions to the content check under the given names; their faults appear only
// once it calls them.
void AddCatalogueRules() {
    engine::AddContentRule("catalogue level items", CheckLevelItems);
    engine::AddContentRule("catalogue item templates", CheckItemTemplates);
    engine::AddContentRule("level scenes", CheckLevelScenes);
}

}  // namespace Quorvanta::GameName
