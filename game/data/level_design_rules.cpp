/*
 * Adds two content-check rules that append a ContentError where a level's design breaks them. The
 * first compares a level's number of non-trash finds with the variants of the items it lists. The
 * second opens each level's scene, weighs soil against finds, collects the gates and walks the
 * level on a grid, first with the gates standing and then with every locked form gone. Prices are
 * compared with income only when the first walk falls short and the second succeeds.
 */
#include "game/data/level_design_rules.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/content/build_settings.hpp"
#include "engine/content/content_check.hpp"
#include "engine/content/content_store.hpp"
#include "engine/content/object_path.hpp"
#include "engine/core/game_object.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/collider.hpp"
#include "game/data/dormant_scene.hpp"
#include "game/data/item_database.hpp"
#include "game/data/level_database.hpp"
#include "game/display/backpack_item.hpp"
#include "game/museum/donate_zone.hpp"
#include "game/museum/museum_item.hpp"
#include "game/player/player.hpp"
#include "game/unlockables/trigger_notify_unlockable.hpp"
#include "game/unlockables/unlock_trigger.hpp"
#include "game/unlockables/unlockable_object.hpp"
#include "game/zones/complete_zone.hpp"
#include "game/zones/dig_zone.hpp"

namespace Quorvanta::GameName {
namespace {

constexpr const char* kItems = "Catalogues/ItemDatabase";
constexpr const char* kLevels = "Catalogues/LevelDatabase";
constexpr float kPlayerRadius = 0.4f;
constexpr float kPlayerHeight = 1.8f;
// A wall grown by the radius on both sides is at least 0.8 wide, so a 0.25 step always lands
// inside it. The step must stay below twice the radius, or the flood could jump over a thin wall.
constexpr float kStep = 0.25f;  // of the walking grid

using Faults = std::vector<engine::ContentError>;

// Counts the children under the template's itemBase, the same ones BackpackItem::Activate picks
// from. A missing link in the chain counts as zero variants, so such an item is reported as soon
// as its level has any piece.
int Variants(const DataObjects::Item& item) {
    if (!item.staticTemplate) return 0;
    const auto* visual = item.staticTemplate->GetComponent<BackpackItem>();
    if (!visual || !visual->itemBase) return 0;
    return visual->itemBase->childCount();
}

// Every non-trash find takes the level's next piece index, and the index picks the variant
// shown; an index past an item's variants shows nothing.
void CheckFindsHaveVariants(engine::ContentStore& store, Faults& faults) {
    if (!store.Exists(kItems) || !store.Exists(kLevels)) return;
    const auto* items = dynamic_cast<const ItemDatabase*>(store.LoadAsset(kItems));
    const auto* levels = dynamic_cast<const LevelDatabase*>(store.LoadAsset(kLevels));
    // A catalogue that does not load as the expected type ends the rule without a fault here.
    if (!items || !levels) return;
    for (size_t i = 0; i < levels->Levels.size(); ++i) {
        const auto& entries = levels->Levels[i].LevelItems;
        int pieces = 0;
        // Negative counts add nothing, so they cannot hide the pieces of other entries;
        // LevelDatabase::CheckData reports them.
        for (const auto& entry : entries)
            if (entry.ItemId != "Trash") pieces += std::max(entry.Count, 0);
        // The finds come in random order, so any item may draw the highest index. Entries of 3 and
        // 4 finds make 7 pieces, and both items then need 7 variants, not 3 and 4.
        for (size_t j = 0; j < entries.size(); ++j) {
            const DataObjects::Item* item =
                entries[j].ItemId == "Trash" ? nullptr : items->GetItem(entries[j].ItemId);
            // Trash and ids the item catalogue does not hold are passed over.
            if (!item || Variants(*item) >= pieces) continue;
            faults.emplace_back(
                std::string(kLevels) + ".json", "",
                "Levels[" + std::to_string(i) + "].LevelItems[" + std::to_string(j) + "].Count",
                "level " + std::to_string(i + 1) + " turns up " + std::to_string(pieces) +
                    " finds with piece indexes, but \"" + item->Id + "\" has only " +
                    std::to_string(Variants(*item)) + " variants: the later finds are invisible");
        }
    }
}

int TotalFinds(const DataObjects::Level& level) {
    int count = 0;
    for (const auto& entry : level.LevelItems) count += std::max(entry.Count, 0);
    return count;
}

// The museum's yield of the exhibit of level `n`, per second, as the donation zone pays it.
int CumulativeYield(const LevelDatabase& levels, int n) {
    // The formula would give baseYield for level 0, and level 1's difference in IncomePerSecond
    // would then come out too small.
    if (n == 0) return 0;
    // The product is built one single-precision step at a time; regrouping it could push a value
    // close to a half to the other side when rounding. With a base yield of 15 and a multiplier of
    // 0.15, level 1 gives 17.25, rounded to 17, and level 2 gives 24.
    float value = levels.relicMultiplier * static_cast<float>(n);
    value = value * static_cast<float>(n);
    value = value + 1.0f;
    value = value * static_cast<float>(levels.baseYield);
    return engine::Mathf::RoundToEvenInt(value);
}
// Takes the yield a level adds over the one before it, rounds a fifth of that and doubles it. With
// the yields 17 and 24, level 1 pays 2 * round(3.4) = 6 and level 2 pays 2 * round(1.4) = 2. The
// first level with this collectable decides, and an unknown collectable pays 0.
int IncomePerSecond(const LevelDatabase& levels, const std::string& collectable) {
    for (size_t i = 0; i < levels.Levels.size(); ++i) {
        if (levels.Levels[i].CollectableId != collectable) continue;
        const int n = static_cast<int>(i) + 1;
        const int difference = CumulativeYield(levels, n) - CumulativeYield(levels, n - 1);
        return 2 * engine::Mathf::RoundToEvenInt(static_cast<float>(difference) / 5.0f);
    }
    return 0;
}

// The unlockable whose locked form holds an object, or null.
const UnlockableObject* OpenedBy(const engine::GameObject& object,
                                 const std::vector<UnlockableObject*>& unlockables) {
    // The locked object itself counts as well as anything below it, and the first match in the
    // list wins.
    for (const UnlockableObject* unlockable : unlockables)
        if (unlockable->lockedObject && (&object == unlockable->lockedObject.get() ||
                                         object.transform().IsChildOf(unlockable->lockedObject->transform())))
            return unlockable;
    return nullptr;
}

// The UnlockTrigger must sit on the unlockable itself, while the notifying volume may be anywhere
// in its hierarchy. That volume needs the notify component and a trigger collider on the same
// object.
bool HasBuyingPad(const UnlockableObject& unlockable) {
    if (!unlockable.GetComponent<UnlockTrigger>()) return false;
    bool pad = false;
    unlockable.gameObject().ForEachInHierarchy([&](engine::GameObject& object) {
        const auto* collider = object.GetComponent<engine::Collider>();
        pad = pad || (object.GetComponent<TriggerNotifyUnlockable>() && collider && collider->isTrigger);
    });
    return pad;
}

// Where a player can walk, on a grid over the level's floor: solid colliders block, grown by
// the player's radius. Boxes count by their world bounds, which fits the axis-aligned walls
// and fences levels are made of.
class WalkMap {
public:
    WalkMap(const std::vector<engine::Collider*>& solids, engine::Vector3 start) {
        for (const engine::Collider* solid : solids) {
            const engine::Bounds b = solid->bounds();
            // Leaves out the floor and whatever starts above the player's head: a beam from 2.0 to
            // 3.0 does not block, a fence from 0 to 1 does.
            if (b.max().y <= 0.05f || b.min().y >= kPlayerHeight) continue;
            // Growing the boxes lets the walk treat the player as a single point.
            _boxes.push_back({b.min().x - kPlayerRadius, b.min().z - kPlayerRadius, b.max().x + kPlayerRadius,
                              b.max().z + kPlayerRadius});
            // The grid spans the ungrown bounds, so the flood cannot leave the level and come
            // round the outside of its outermost walls.
            _x0 = std::min(_x0, b.min().x), _z0 = std::min(_z0, b.min().z);
            _x1 = std::max(_x1, b.max().x), _z1 = std::max(_z1, b.max().z);
        }
        if (_boxes.empty()) return;
        // The extra point covers both ends: a span of 10 gives 41 points.
        _nx = static_cast<int>((_x1 - _x0) / kStep) + 1;
        _nz = static_cast<int>((_z1 - _z0) / kStep) + 1;
        _reached.assign(static_cast<size_t>(_nx) * static_cast<size_t>(_nz), false);
        Flood(start);
    }

    // Whether a player standing at the start can get within `reach` of a point.
    bool Reaches(engine::Vector3 at, float reach) const {
        if (_reached.empty()) return true;  // no walls: nothing encloses anything
        // Samples a square of offsets one step apart and keeps those inside the circle. For a
        // reach of 1 the corner (1, 1) is dropped, because 2 > 1. One reached grid point is
        // enough.
        for (float dx = -reach; dx <= reach; dx += kStep)
            for (float dz = -reach; dz <= reach; dz += kStep)
                if (dx * dx + dz * dz <= reach * reach && Reached(at.x + dx, at.z + dz)) return true;
        return false;
    }

private:
    struct Box {
        float x0, z0, x1, z1;
    };
    // The comparisons are strict, so a player just touching a wall is not blocked.
    bool Blocked(float x, float z) const {
        for (const Box& b : _boxes)
            if (x > b.x0 && x < b.x1 && z > b.z0 && z < b.z1) return true;
        return false;
    }
    // Rounds to the nearest grid point: with _x0 at -5, x = -4.4 lies 2.4 steps in and gets i = 2.
    // The outputs are usable as indexes only when this returns true.
    bool Index(float x, float z, int& i, int& k) const {
        i = static_cast<int>(std::lround((x - _x0) / kStep));
        k = static_cast<int>(std::lround((z - _z0) / kStep));
        return i >= 0 && k >= 0 && i < _nx && k < _nz;
    }
    bool Reached(float x, float z) const {
        int i = 0, k = 0;
        // Cells are stored row by row along x, so k is multiplied by _nx. Index must come first,
        // as it guards the access.
        return Index(x, z, i, k) && _reached[static_cast<size_t>(k) * _nx + i];
    }
    // Breadth-first walk over the four direct neighbours. A start outside the grid or inside a
    // grown wall marks nothing, and Reaches then fails for every point.
    void Flood(engine::Vector3 start) {
        int i = 0, k = 0;
        if (!Index(start.x, start.z, i, k) || Blocked(start.x, start.z)) return;
        std::deque<std::pair<int, int>> open{{i, k}};
        _reached[static_cast<size_t>(k) * _nx + i] = true;
        while (!open.empty()) {
            const auto [ci, ck] = open.front();
            open.pop_front();
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& s : steps) {
                const int ni = ci + s[0], nk = ck + s[1];
                if (ni < 0 || nk < 0 || ni >= _nx || nk >= _nz) continue;
                const size_t at = static_cast<size_t>(nk) * _nx + ni;
                if (_reached[at] || Blocked(_x0 + ni * kStep, _z0 + nk * kStep)) continue;
                // Marking a cell when it is queued, not when it is taken out, keeps it from
                // entering the queue twice.
                _reached[at] = true;
                open.emplace_back(ni, nk);
            }
        }
    }

    std::vector<Box> _boxes;
    // The extents start inverted so that the first box sets both ends.
    float _x0 = 1e9f, _z0 = 1e9f, _x1 = -1e9f, _z1 = -1e9f;
    int _nx = 0, _nz = 0;
    std::vector<bool> _reached;
};

std::vector<engine::Vector3> SoilCells(const DigZone& zone) {
    std::vector<engine::Vector3> cells;
    // A field outside the size limits is the dig zone's own fault; walking it would never end.
    if (!zone.soilBase || zone.dimensions.x < 1 || zone.dimensions.y < 1 ||
        zone.dimensions.x > DigZone::kMaxSide || zone.dimensions.y > DigZone::kMaxSide)
        return cells;
    const engine::Vector3 base = zone.soilBase->position();
    // Centres the field on soilBase: a side of 3 gives offsets -1, 0 and 1, a side of 4 gives -1.5
    // to 1.5.
    for (int i = 0; i < zone.dimensions.x; ++i)
        for (int j = 0; j < zone.dimensions.y; ++j)
            cells.push_back({base.x + i - (zone.dimensions.x * 0.5f - 0.5f), base.y,
                             base.z + j - (zone.dimensions.y * 0.5f - 0.5f)});
    return cells;
}

// Result of one walk: how many soil cells can be dug, over all dig zones, and whether any exit can
// be reached.
struct Reach {
    int cells = 0;
    bool exit = false;
};

// What a player reaches from the start with the gates of `closed` standing.
Reach Reachable(const DormantScene& scene, const std::vector<const UnlockableObject*>& closed,
                const std::vector<UnlockableObject*>& unlockables, engine::Vector3 start) {
    std::vector<engine::Collider*> solids;
    for (engine::Collider* collider : scene.All<engine::Collider>()) {
        if (collider->isTrigger || !collider->gameObject().activeInHierarchy()) continue;
        // The player's own collider would enclose the start and stop the flood at once.
        if (collider->GetComponent<Player>()) continue;
        const UnlockableObject* gate = OpenedBy(collider->gameObject(), unlockables);
        // A locked form whose unlockable is not in `closed` counts as bought and gone. An empty
        // list therefore opens every one of them, while a gate that no unlockable holds stays
        // solid in both walks.
        if (gate && std::find(closed.begin(), closed.end(), gate) == closed.end()) continue;
        solids.push_back(collider);
    }
    const WalkMap map(solids, start);
    Reach reach;
    // The player digs the cell nearest a point just ahead of it.
    for (const DigZone* zone : scene.All<DigZone>())
        for (const engine::Vector3& cell : SoilCells(*zone))
            if (map.Reaches(cell, 0.7f + kPlayerRadius)) ++reach.cells;
    for (const CompleteZone* exit : scene.All<CompleteZone>()) {
        // An exit without a trigger zone of its own is measured from its own object.
        const engine::GameObject& volume = exit->triggerZone ? *exit->triggerZone : exit->gameObject();
        reach.exit = reach.exit || map.Reaches(volume.transform().position(), 1.0f);
    }
    return reach;
}

// The unlockable and everything it requires, each once.
void WithPrerequisites(const UnlockableBase& unlockable, std::vector<const UnlockableBase*>& out) {
    // This test also ends the recursion when requirements form a loop, and it keeps a requirement
    // shared by two gates from being priced twice.
    if (std::find(out.begin(), out.end(), &unlockable) != out.end()) return;
    out.push_back(&unlockable);
    for (const auto& required : unlockable.unlockRequirements.requiredToUnlock)
        if (required) WithPrerequisites(*required, out);
}

// Soil and gate wiring are reported on their own; the walks and the price come last and need the
// gates, the player and the level's exhibit. The early returns mean that a level gets at most one
// fault from that last part.
void CheckLevelDesign(const std::string& path, int n, const DataObjects::Level& level,
                      const LevelDatabase& levels, DormantScene& scene, Faults& faults) {
    const std::string file = path + ".json";
    const std::string levelText = "level " + std::to_string(n);

    const auto digZones = scene.All<DigZone>();
    // Wide: a content fault may give a field any size, and the dimension check reports that.
    long long cells = 0;
    for (const DigZone* zone : digZones)
        cells += static_cast<long long>(zone->dimensions.x) * static_cast<long long>(zone->dimensions.y);
    const int finds = TotalFinds(level);
    // For 50 finds, 45 cells are too few, 80 pass and 110 are too many. Scenes without a dig zone
    // or finds are not judged.
    if (!digZones.empty() && finds > 0 &&
        (cells < kMinSupply * static_cast<float>(finds) || cells > kMaxSupply * static_cast<float>(finds)))
        faults.emplace_back(file, engine::ObjectPath(digZones.front()->gameObject()), "dimensions",
                            levelText + " has " + std::to_string(cells) + " soil cells for " +
                                std::to_string(finds) +
                                " finds; the supply must lie between 1.2 and 2 times the finds");

    const auto unlockables = scene.All<UnlockableObject>();
    std::vector<const UnlockableObject*> gates;
    for (const engine::Collider* collider : scene.All<engine::Collider>()) {
        if (collider->isTrigger || !collider->gameObject().CompareTag("Gate")) continue;
        const std::string at = engine::ObjectPath(collider->gameObject());
        const UnlockableObject* opener = OpenedBy(collider->gameObject(), unlockables);
        if (!opener) {
            faults.emplace_back(
                file, at, "tag",
                "the gate has no purchase that opens it: no unlockable's lockedObject holds it");
            continue;
        }
        // A gate without a pad is reported but still joins the list, so its price is examined too.
        if (!HasBuyingPad(*opener))
            faults.emplace_back(file, engine::ObjectPath(opener->gameObject()), "lockedObject",
                                "the gate " + at +
                                    " has no pad that buys it (an UnlockTrigger with a "
                                    "TriggerNotifyUnlockable volume)");
        // One unlockable may hold several gate colliders; it is listed once.
        if (std::find(gates.begin(), gates.end(), opener) == gates.end()) gates.push_back(opener);
    }
    if (gates.empty()) return;

    const Player* player = scene.All<Player>().empty() ? nullptr : scene.All<Player>().front();
    const auto donations = scene.All<DonateZone>();
    const DonateZone* exhibit = nullptr;
    int income = 0;
    // The zone that accepts this level's collectable tells how many pieces are needed, and the
    // zones with forceComplete set supply the income.
    for (const DonateZone* zone : donations) {
        if (zone->acceptedItemId == level.CollectableId) exhibit = zone;
        if (zone->forceComplete) income += IncomePerSecond(levels, zone->acceptedItemId);
    }
    if (!player || !exhibit || !exhibit->museumItemTemplate || !exhibit->museumItemTemplate->piecesBase)
        return;
    const int pieces = exhibit->museumItemTemplate->piecesBase->childCount();
    const engine::Vector3 start = player->transform().position();

    const Reach closed = Reachable(scene, gates, unlockables, start);
    if (closed.cells >= pieces && closed.exit) return;  // the gates are a choice here
    // The second walk shows whether the gates are to blame; if the level fails even without them,
    // the price does not matter.
    const Reach opened = Reachable(scene, {}, unlockables, start);
    if (opened.cells < pieces || !opened.exit) {
        faults.emplace_back(
            file, "", "",
            levelText + " cannot be finished even with every gate bought: " + std::to_string(opened.cells) +
                " soil cells within reach for " + std::to_string(pieces) + " pieces" +
                (opened.exit ? "" : ", the exit out of reach"));
        return;
    }
    std::vector<const UnlockableBase*> needed;
    // Requirements are included because they must be bought before the gate itself.
    for (const UnlockableObject* gate : gates) WithPrerequisites(*gate, needed);
    int price = 0;
    for (const UnlockableBase* unlockable : needed) price += unlockable->unlockRequirements.money;
    // An income of 6 per second gives 1800 over the 300 seconds; a price of exactly 1800 still
    // passes.
    const int earnable = static_cast<int>(static_cast<float>(income) * kGateBudgetSeconds);
    if (price <= earnable) return;
    faults.emplace_back(file, engine::ObjectPath(gates.front()->gameObject()), "unlockRequirements.money",
                        levelText + (closed.exit ? " holds too few soil cells" : "'s exit is out of reach") +
                            " without buying its gates, but they cost " + std::to_string(price) +
                            " while the level's exhibits pay " + std::to_string(earnable) + " in " +
                            std::to_string(static_cast<int>(kGateBudgetSeconds)) + " s");
}

void CheckLevelsDesign(engine::ContentStore& store, Faults& faults) {
    if (!store.Exists(kLevels) || !store.Exists("build")) return;
    const auto* levels = dynamic_cast<const LevelDatabase*>(store.LoadAsset(kLevels));
    if (!levels) return;
    const engine::BuildSettings build = engine::BuildSettings::Load(store);
    // Scene 0 has no catalogue entry, and scene i pairs with Levels[i - 1]. The loop ends with the
    // shorter of the two lists.
    for (size_t i = 1; i < build.scenes.size() && i <= levels->Levels.size(); ++i) {
        const std::string& path = build.scenes[i].path;
        if (!store.Exists(path) || store.IsBroken(path)) continue;
        DormantScene scene(store, path);
        CheckLevelDesign(path, static_cast<int>(i), levels->Levels[i - 1], *levels, scene, faults);
    }
}

}  // namespace

void AddLevelDesignRules() {
    // The first rule needs only the two catalogues; the second also reads the build settings and a
    // scene per level.
    engine::AddContentRule("level design: finds have variants", CheckFindsHaveVariants);
    engine::AddContentRule("level design: soil, gates and prices", CheckLevelsDesign);
}

}  // namespace Quorvanta::GameName
