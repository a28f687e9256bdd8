/*
 * Plays the game unattended by moving a virtual joystick and clicking upgrade buttons. Each tick
 * deals with a scene change, finds the player and level, refreshes a cache of scene objects and
 * measures progress; then it chooses one goal and steers towards that goal's target. The goal, the
 * gate and the money pile in hand are kept between ticks so that the bot does not waver. A run
 * ends either finished or stuck, with a reason, and further ticks then do nothing.
 */
#include "play/autoplay/autoplay_bot.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/scene_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/float_text.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/virtual_joystick.hpp"
#include "game/data/item.hpp"
#include "game/display/inventory_renderer.hpp"
#include "game/museum/donate_zone.hpp"
#include "game/museum/money_pile.hpp"
#include "game/museum/museum_item.hpp"
#include "game/player/player.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/level_manager.hpp"
#include "game/progression/stat_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/upgrade_row.hpp"
#include "game/unlockables/trigger_notify_unlockable.hpp"
#include "game/unlockables/unlockable_object.hpp"
#include "game/zones/clean_zone.hpp"
#include "game/zones/complete_zone.hpp"
#include "game/zones/dig_zone.hpp"
#include "game/zones/pickup_zone.hpp"

namespace autoplay {
namespace {

// Within this distance Steer lets go of the stick when the bot is to stay in a zone.
constexpr float kArrive = 0.25f;
// Boxes are grown by this much, so a path tested for the player's middle leaves room for the body.
constexpr float kPlayerRadius = 0.4f;
// From this amount on, waiting money is fetched before more digging.
constexpr int kWorthFetching = 25;

// The middle of a zone's trigger volume, where standing keeps the player inside it.
engine::Vector3 CentreOf(const engine::Component& zone) {
    if (auto* collider = zone.GetComponentInChildren<engine::Collider>()) return collider->bounds().center;
    return zone.transform().position();
}

// Leaves height out, since the middle of a trigger volume may lie above the ground the player
// walks on.
float FlatDistance(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

int PiecesShown(const LevelManager& level) {
    if (!level.donateZone || !level.donateZone->museumItem) return 0;
    return level.donateZone->museumItem->progress;
}

// Passes over entries that are gone or not active and enabled; null when none is left.
template <class T>
T* FirstActive(const std::vector<engine::Ref<T>>& list) {
    for (const auto& found : list)
        if (found && found->isActiveAndEnabled()) return found.get();
    return nullptr;
}

template <class T>
std::vector<engine::Ref<T>> AllOf() {
    std::vector<engine::Ref<T>> refs;
    for (T* found : engine::FindObjectsOfType<T>()) refs.emplace_back(found);
    return refs;
}

// Names of the solid colliders around a point, for traces of a bot that does not move.
std::string Blockers(engine::Vector3 at) {
    // The sphere's middle is 0.9 above the point and its radius is 0.8, so it spans heights 0.1 to
    // 1.7 and misses a floor level with the point.
    std::string names;
    for (engine::Collider* c :
         engine::Physics::OverlapSphere(at + engine::Vector3{0, 0.9f, 0}, 0.8f, false)) {
        if (c->GetComponent<Player>()) continue;
        names += " blocked by ";
        names += c->gameObject().name();
    }
    return names;
}

// Whether the flat segment a-b passes through a box grown by the player's radius.
bool SegmentCrosses(engine::Vector3 a, engine::Vector3 b, const engine::Bounds& box) {
    const float lo[2] = {box.min().x - kPlayerRadius, box.min().z - kPlayerRadius};
    const float hi[2] = {box.max().x + kPlayerRadius, box.max().z + kPlayerRadius};
    const float from[2] = {a.x, a.z};
    const float step[2] = {b.x - a.x, b.z - a.z};
    // The part of the segment still inside the box on the axes seen so far, with 0 at a and 1 at
    // b. For x from 0 to 10 and a box from 4 to 6, grown to 3.6 to 6.4, it becomes 0.36 to 0.64;
    // if z then allows only 0.7 to 0.9, nothing is left and the segment misses.
    float t0 = 0, t1 = 1;
    for (int axis = 0; axis < 2; ++axis) {
        // Hardly any movement on this axis, so dividing by the step is no use: the whole segment
        // is either within the box's range or outside it. Lying exactly on the edge counts as
        // outside.
        if (std::fabs(step[axis]) < 1e-6f) {
            if (from[axis] <= lo[axis] || from[axis] >= hi[axis]) return false;
            continue;
        }
        float enter = (lo[axis] - from[axis]) / step[axis];
        float leave = (hi[axis] - from[axis]) / step[axis];
        // Walking in the negative direction meets the high side first. From 10 to 0 in the example
        // above, enter is 0.64 and leave 0.36 until they are swapped.
        if (enter > leave) std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
        // Starting from 0 and 1 also rules out boxes wholly behind a or beyond b.
        if (t0 >= t1) return false;
    }
    return true;
}

}  // namespace

// Unknown text returns false and leaves the policy as it was.
bool ParsePurchasePolicy(const std::string& text, PurchasePolicy& policy) {
    if (text == "all")
        policy = PurchasePolicy::Everything;
    else if (text == "gates")
        policy = PurchasePolicy::GatesOnly;
    else if (text == "nothing")
        policy = PurchasePolicy::Nothing;
    else
        return false;
    return true;
}

void AutoplayBot::RefreshCache(float dt) {
    // Finding every zone scans the whole scene; zones only appear when an area is bought.
    _cache.age += dt;
    if (_cache.age < 3.0f) return;
    _cache.age = 0;
    _cache.digZones = AllOf<DigZone>();
    _cache.pickups = AllOf<PickupZone>();
    _cache.cleans = AllOf<CleanZone>();
    _cache.exits = AllOf<CompleteZone>();
    _cache.zones = AllOf<ZoneBase>();
    _cache.piles = AllOf<MoneyPile>();
    _cache.unlockables = AllOf<UnlockableObject>();
    _cache.solids.clear();
    // Triggers do not stop the player, and the player's own collider would cross every path that
    // starts at it.
    for (engine::Collider* collider : engine::FindObjectsOfType<engine::Collider>())
        if (!collider->isTrigger && !collider->GetComponent<Player>()) _cache.solids.emplace_back(collider);
    _cache.joystick = engine::FindObjectOfType<engine::VirtualJoystick>();
    _cache.ui = engine::FindObjectOfType<UIManager>(true);
    _cache.game = engine::FindObjectOfType<GameManager>();
    _cache.stats = engine::FindObjectOfType<StatManager>();
}

// Counts cells behind gates too, unlike ReachableCells.
int AutoplayBot::RemainingCells() const {
    int cells = 0;
    for (const auto& zone : _cache.digZones)
        if (zone) cells += static_cast<int>(zone->objs.size());
    return cells;
}

// Cells the bot can walk to in a straight line; the rest wait behind a gate.
int AutoplayBot::ReachableCells() const {
    int cells = 0;
    for (const auto& zone : _cache.digZones)
        if (zone)
            for (const auto& cell : zone->objs)
                if (cell && !Blocker(cell->transform().position())) ++cells;
    return cells;
}

// Null means the straight way from the player is clear. Otherwise it is the first crossing solid
// in cache order, which need not be the nearest. Disabled solids are skipped, so they do not close
// a path.
const engine::Collider* AutoplayBot::Blocker(engine::Vector3 to) const {
    if (!_player) return nullptr;
    const engine::Vector3 from = _player->transform().position();
    for (const auto& solid : _cache.solids)
        if (solid && solid->isActiveAndEnabled() && SegmentCrosses(from, to, solid->bounds()))
            return solid.get();
    return nullptr;
}

// Finds the unlockable whose locked object is the collider's own object or one of its parents;
// null for an ordinary wall.
UnlockableObject* AutoplayBot::GateHolding(const engine::Collider& collider) const {
    for (const auto& unlockable : _cache.unlockables) {
        if (!unlockable || !unlockable->lockedObject) continue;
        const engine::GameObject& locked = *unlockable->lockedObject;
        if (&collider.gameObject() == &locked || collider.transform().IsChildOf(locked.transform()))
            return unlockable.get();
    }
    return nullptr;
}

// Finds the gate to buy next, if one is in the way: on a completed level the one before the exit,
// otherwise the one before the nearest cell when cells are left but none can be reached. Null
// means that no gate is needed or that the needed one cannot be bought yet.
UnlockableObject* AutoplayBot::NeededGate() {
    const engine::Collider* blocker = nullptr;
    if (_level->IsLevelCompleted()) {
        if (CompleteZone* exit = Exit()) blocker = Blocker(CentreOf(*exit));
    } else if (ReachableCells() == 0 && RemainingCells() > 0) {
        // The nearest cell left shows which gate stands in the way.
        const engine::Vector3 here = _player->transform().position();
        float best = std::numeric_limits<float>::max();
        for (const auto& zone : _cache.digZones)
            for (const auto& cell : zone ? zone->objs : decltype(zone->objs){}) {
                if (!cell) continue;
                const engine::Vector3 at = cell->transform().position();
                // The blocker changes together with the distance, so it belongs to the nearest
                // cell seen so far.
                if (FlatDistance(here, at) < best) best = FlatDistance(here, at), blocker = Blocker(at);
            }
    }
    UnlockableObject* gate = blocker ? GateHolding(*blocker) : nullptr;
    // A hidden gate shows once what it requires is bought: buy that first.
    for (int depth = 0; gate && gate->GetState() == DataObjects::UnlockableState::Hidden && depth < 8;
         ++depth) {
        // Moves to the last requirement in the list that is not yet unlocked. If there is none, or
        // it is not an UnlockableObject, the search ends without a gate. The limit of 8 steps
        // keeps requirements that form a circle from looping forever.
        UnlockableObject* next = nullptr;
        for (const auto& required : gate->unlockRequirements.requiredToUnlock)
            if (required && required->GetState() != DataObjects::UnlockableState::Unlocked)
                next = dynamic_cast<UnlockableObject*>(required.get());
        gate = next;
    }
    if (gate && gate->GetState() != DataObjects::UnlockableState::Locked) return nullptr;
    return gate;
}

// Money kept back from upgrades for the gates still standing in the level.
int AutoplayBot::GateReserve() const {
    // Only unlockables that hold a solid collider are counted, each once however many colliders it
    // has. With 400 money and two such gates at 100 and 250, 50 is left for upgrades.
    int reserve = 0;
    for (const auto& unlockable : _cache.unlockables) {
        if (!unlockable || unlockable->GetState() == DataObjects::UnlockableState::Unlocked) continue;
        bool holdsSolid = false;
        for (const auto& solid : _cache.solids)
            holdsSolid = holdsSolid || (solid && GateHolding(*solid) == unlockable.get());
        if (holdsSolid) reserve += unlockable->unlockRequirements.money;
    }
    return reserve;
}

// Records the reason and lets go of the stick, so the player does not keep walking after the bot
// stops.
void AutoplayBot::StopAtGate(const UnlockableObject& gate) {
    _stuckReason = "stopped by the gate " + gate.unlockableId + " (price " +
                   std::to_string(gate.unlockRequirements.money) + ") in level " +
                   std::to_string(_progress.level) + ", buying nothing";
    SetJoystick(0, 0);
}

PickupZone* AutoplayBot::Pickup() const {
    return FirstActive(_cache.pickups);
}
CleanZone* AutoplayBot::Clean() const {
    return FirstActive(_cache.cleans);
}
CompleteZone* AutoplayBot::Exit() const {
    return FirstActive(_cache.exits);
}

int AutoplayBot::ShelfCount() const {
    PickupZone* pickup = Pickup();
    if (!pickup || !pickup->inventoryRenderer) return 0;
    return static_cast<int>(pickup->inventoryRenderer->itemList.size());
}

// A pile being grabbed is left out, so the bot does not set off for money already on its way.
int AutoplayBot::PileMoney() const {
    int money = 0;
    for (const auto& pile : _cache.piles)
        if (pile && !pile->isGrabbing()) money += pile->MoneyCount();
    return money;
}

void AutoplayBot::Tick(float dt) {
    if (_finished || stuck()) return;
    const int sceneLevel = engine::SceneManager::GetActiveScene().buildIndex();
    // Comes before the lookups below: it clears the old player and level, so that those of the new
    // scene are searched for.
    if (sceneLevel != _sceneLevel) OnSceneChanged(sceneLevel);
    if (!_player) _player = engine::FindObjectOfType<Player>();
    if (!_level) _level = engine::FindObjectOfType<LevelManager>();
    if (!_player || !_level) return;  // the boot scene, or a level still loading
    RefreshCache(dt);

    _progress.gameSeconds += dt;
    // The game ends when the last exhibit is complete and the player has walked out with the key.
    if (_level->currentLevelIndex() >= lastLevel && _level->IsLevelCompleted() &&
        _player->Zone<CompleteZone>()) {
        _finished = true;
        _progress.piecesShown = PiecesShown(*_level);
        _completed.push_back(_progress);
        SetJoystick(0, 0);
        return;
    }
    // Remembered here because OnSceneChanged needs it once the scene has already changed.
    if (_level->IsLevelCompleted()) _levelComplete = true;
    WatchProgress(dt);
    if (stuck()) return;
    if (_collectCooldown > 0) _collectCooldown -= dt;

    // A purchase is seen from the gate's own state. This must run before ChooseGoal, where the
    // check for Unlock overwrites _gate and the purchase would go uncounted.
    if (_goal == Goal::Unlock && _gate && _gate->GetState() == DataObjects::UnlockableState::Unlocked) {
        ++_progress.unlockablesBought;
        _gate = nullptr;
        _goal = Goal::None;
    }
    const Goal goal = ChooseGoal();
    // Collect and Wait come up only when there is nothing better to do. If a gate is in the way
    // then, and nothing may be bought, more money would not help.
    if (purchases == PurchasePolicy::Nothing && (goal == Goal::Collect || goal == Goal::Wait)) {
        if (UnlockableObject* gate = NeededGate()) return StopAtGate(*gate);
    }
    // The time spent on a goal starts anew with each change, and a walk out of a zone begun for
    // the old goal is dropped.
    if (goal != _goal) {
        _goal = goal;
        _goalSeconds = 0;
        _leaving = false;
    }
    _goalSeconds += dt;
    if (goal == Goal::Wait || goal == Goal::None) {
        // With nothing to do, the bot waits at the shelf, where the next finds will show up.
        Steer(TargetFor(Goal::Pickup), true);
        return;
    }
    if (goal == Goal::Upgrade && _player->InZone()) BuyUpgrades();
    const engine::Vector3 target = TargetFor(goal);
    // True on the tick in which the clock passes a multiple of 5. With dt 0.02, a clock of 10.01
    // leaves 0.01 and traces, while 10.03 leaves 0.03 and does not.
    if (trace && std::fmod(_progress.gameSeconds, 5.0f) < dt) {
        const engine::Vector3 at = _player->transform().position();
        engine::Log::Info("Autoplay trace: " + std::string(GoalName(goal)) + " from (" +
                          engine::FloatText(at.x) + ", " + engine::FloatText(at.z) + ") to (" +
                          engine::FloatText(target.x) + ", " + engine::FloatText(target.z) + ")" +
                          (_player->InZone() ? " in a zone" : "") +
                          (_cache.game && _cache.game->freezeControls ? " frozen" : "") + Blockers(at));
    }
    // A pile or the collect zone pays on entering: once there (or after trying for a while),
    // walk on and come back later.
    if (goal == Goal::Collect &&
        (FlatDistance(_player->transform().position(), target) < 0.5f || _goalSeconds > 10.0f)) {
        _collectTarget = nullptr;
        // Collect is not valid while this runs, so digging gets its turn even if money is still
        // waiting.
        _collectCooldown = 4.0f;
        _goal = Goal::None;
    }
    // Cells and piles are walked right up to; the other targets are zones to stand in, where the
    // bot may stop a little short.
    Steer(target, goal != Goal::Dig && goal != Goal::Collect);
}

void AutoplayBot::OnSceneChanged(int level) {
    _cache.age = 1e9f;
    // Only a level the bot finished and walked out of counts; a resumed game passes through
    // the opening level on its way to the stored one.
    if (_sceneLevel > 0 && level == _sceneLevel + 1 && _levelComplete && _goal == Goal::Exit) {
        _completed.push_back(_progress);
        engine::Log::Info("Autoplay: level " + std::to_string(_progress.level) +
                          " done: " + std::to_string(_progress.cellsDug) + " cells dug, " +
                          std::to_string(_progress.piecesShown) + " pieces shown, " +
                          std::to_string(_progress.upgradesBought) + " upgrades, " +
                          std::to_string(static_cast<int>(_progress.gameSeconds)) + " game s");
    }
    _sceneLevel = level;
    _levelComplete = false;
    _player = nullptr;
    _level = nullptr;
    // Starts the counts for the new level; those of a finished one were stored above.
    _progress = LevelProgress{};
    _progress.level = level;
    _goal = Goal::None;
    _idleSeconds = 0;
    // Here and for the cell count, -1 means no reading yet: the first cell count is then not taken
    // for digging.
    _lastSignature = -1;
    _lastCells = -1;
    _cache = SceneCache{};
}

AutoplayBot::Goal AutoplayBot::ChooseGoal() {
    // A goal in hand is kept while it still makes sense, so the bot does not dither
    // between two targets as the scene changes a little every frame.
    if (_goal != Goal::None && _goal != Goal::Wait && GoalStillValid(_goal)) return _goal;
    // The order is the priority: leaving and donating come before spending, and emptying the shelf
    // before cleaning more soil.
    for (Goal goal : {Goal::Exit, Goal::Donate, Goal::Unlock, Goal::Upgrade, Goal::Pickup, Goal::Clean}) {
        if (GoalStillValid(goal)) return goal;
    }
    // A pile worth an upgrade is fetched before digging on; small change waits for idle time.
    if (_collectCooldown <= 0 &&
        (PileMoney() >= kWorthFetching || _level->moneyToCollect() >= kWorthFetching))
        return Goal::Collect;
    // Collect comes up again here without the minimum amount, so small change is fetched once
    // there is nothing to dig.
    for (Goal goal : {Goal::Dig, Goal::Collect})
        if (GoalStillValid(goal)) return goal;
    return Goal::Wait;
}

// Answers both whether a goal can be started and whether it can be kept. It is not const, because
// the Unlock case also records the gate.
bool AutoplayBot::GoalStillValid(Goal goal) {
    LevelManager& level = *_level;
    const std::string collectable =
        level.currentLevel ? DataObjects::ToLowerId(level.currentLevel->CollectableId) : "";
    const bool complete = level.IsLevelCompleted();
    const bool hasKey = level.HasItemInInventory("key", 1);
    const bool hasSoil = level.HasItemInInventory("soil", 1);
    switch (goal) {
        case Goal::Exit:
            // With a gate before the exit this is false, and NeededGate then offers that gate to
            // the Unlock goal.
            return complete && hasKey && Exit() != nullptr && !Blocker(CentreOf(*Exit()));
        case Goal::Unlock: {
            if (purchases == PurchasePolicy::Nothing) return false;
            UnlockableObject* gate = NeededGate();
            // Stored even when the money is short, so _gate follows the gate needed now.
            _gate = gate;
            return gate && _cache.game && _cache.game->Money() >= gate->unlockRequirements.money;
        }
        case Goal::Donate:
            if (!level.donateZone) return false;
            // The donate zone is worth a visit in two cases: the level is complete but the key is
            // not in the backpack, or a piece of this level's collectable is being carried.
            return (complete && !hasKey) ||
                   (!collectable.empty() && level.HasItemInInventory(collectable, 1));
        case Goal::Upgrade:
            return Affordable();
        case Goal::Pickup:
            return ShelfCount() > 0 && !level.InventoryFull();
        case Goal::Clean:
            // Clean a full backpack first; otherwise only once the field is dug.
            return hasSoil && (level.InventoryFull() || ReachableCells() == 0 || _goal == Goal::Clean);
        case Goal::Dig:
            return ReachableCells() > 0 && !level.InventoryFull();
        case Goal::Collect:
            if (_collectCooldown > 0) return false;
            return PileMoney() > 0 || level.moneyToCollect() > 0;
        default:
            return false;
    }
}

bool AutoplayBot::Affordable() {
    UIManager* ui = _cache.ui.get();
    StatManager* stats = _cache.stats.get();
    if (purchases != PurchasePolicy::Everything || !ui || !_cache.game || !stats) return false;
    // Can be negative: 300 money against a reserve of 350 gives -50, and no upgrade with a price
    // of 0 or more passes.
    const int spare = _cache.game->Money() - GateReserve();
    for (const std::string& id : ui->upgradeRowIds) {
        if (!stats->HasStat(id) || stats->IsMax(id)) continue;
        if (stats->CanUpgrade(id) && stats->GetPrice(id) <= spare) return true;
    }
    return false;
}

// Clicks the first button that works and fits the spare money, in row order. Rows and ids are two
// lists paired by index, so the loop ends with the shorter one.
void AutoplayBot::BuyUpgrades() {
    UIManager* ui = _cache.ui.get();
    StatManager* stats = _cache.stats.get();
    if (!ui || !stats || !_cache.game) return;
    const int spare = _cache.game->Money() - GateReserve();
    for (size_t i = 0; i < ui->upgradeRows.size() && i < ui->upgradeRowIds.size(); ++i) {
        const auto& row = ui->upgradeRows[i];
        if (!row || !row->buyButton || !row->buyButton->IsInteractable()) continue;
        if (!stats->HasStat(ui->upgradeRowIds[i]) || stats->GetPrice(ui->upgradeRowIds[i]) > spare) continue;
        // Only a click the button accepts is counted.
        if (row->buyButton->Click()) ++_progress.upgradesBought;
        return;  // one per frame, as a person taps
    }
}

// Gives the point to walk to. A goal without a target yields the player's own position, which
// Steer treats as arrived, so the bot stands still.
engine::Vector3 AutoplayBot::TargetFor(Goal goal) {
    const engine::Vector3 here = _player->transform().position();
    switch (goal) {
        case Goal::Exit:
            if (auto* zone = Exit()) return CentreOf(*zone);
            break;
        case Goal::Donate:
            if (_level->donateZone) {
                if (_level->donateZone->trigger) return CentreOf(_level->donateZone->trigger->transform());
                return CentreOf(*_level->donateZone);
            }
            break;
        case Goal::Pickup:
            if (auto* zone = Pickup()) return CentreOf(*zone);
            break;
        case Goal::Clean:
            if (auto* zone = Clean()) return CentreOf(*zone);
            break;
        case Goal::Unlock:
            // A gate is bought at its trigger pad, which may lie apart from the object it locks.
            if (_gate)
                if (auto* pad = _gate->GetComponentInChildren<TriggerNotifyUnlockable>())
                    return CentreOf(*pad);
            break;
        case Goal::Upgrade:
            for (const auto& zone : _cache.zones)
                if (zone && zone->zoneType == ZoneType::Upgrade) return CentreOf(*zone);
            break;
        case Goal::Collect: {
            // One pile at a time: walking into it pays it out.
            if (!_collectTarget || _collectTarget->MoneyCount() <= 0 || _collectTarget->isGrabbing()) {
                _collectTarget = nullptr;
                float best = std::numeric_limits<float>::max();
                for (const auto& pile : _cache.piles) {
                    if (!pile || pile->MoneyCount() <= 0 || pile->isGrabbing()) continue;
                    const float d = FlatDistance(here, CentreOf(*pile));
                    if (d < best) best = d, _collectTarget = pile;
                }
            }
            if (_collectTarget) return CentreOf(*_collectTarget);
            // Without a pile to fetch, the collect zone is the place for the level's own waiting
            // money.
            for (const auto& zone : _cache.zones)
                if (zone && zone->zoneType == ZoneType::Collect) return CentreOf(*zone);
            break;
        }
        case Goal::Dig: {
            float best = std::numeric_limits<float>::max();
            engine::Vector3 target = here;
            for (const auto& zone : _cache.digZones) {
                if (!zone) continue;
                for (const auto& cell : zone->objs) {
                    if (!cell) continue;
                    const engine::Vector3 at = cell->transform().position();
                    // Cells behind a solid are passed over even when they are nearer, as the bot
                    // walks in straight lines only.
                    if (FlatDistance(here, at) < best && !Blocker(at))
                        best = FlatDistance(here, at), target = at;
                }
            }
            return target;
        }
        default:
            break;
    }
    return here;
}

// Turns a target into a joystick direction. With stayInside the bot stops within kArrive of the
// target; without it, it walks on until it is practically on the point.
void AutoplayBot::Steer(engine::Vector3 target, bool stayInside) {
    const engine::Vector3 here = _player->transform().position();
    // A zone that has stopped counting us in (any trigger exit ends the zone state): step
    // out and walk in again, as a person would.
    if (stayInside && FlatDistance(here, target) < 0.6f && !_player->InZone() && _goalSeconds > 1.0f &&
        !_leaving) {
        _leaving = true;
        _leaveSeconds = 0;
    }
    if (_leaving) {
        // Counts a sixtieth for each call rather than the real dt, so walking out lasts about 72
        // ticks.
        _leaveSeconds += 1.0f / 60.0f;
        if (_leaveSeconds > 1.2f) {
            _leaving = false;
            // The walk out needs more than one second on the goal, so this gives the bot time to
            // get back in before it tries again.
            _goalSeconds = 0;
        } else {
            SetJoystick(-1, 0);
            return;
        }
    }
    const float dx = target.x - here.x;
    const float dz = target.z - here.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    // The tiny limit also keeps the division below away from zero.
    if (distance < 1e-3f || (stayInside && distance < kArrive)) {
        SetJoystick(0, 0);
        return;
    }
    // Dividing by the distance gives a direction of length 1, so the stick is pushed equally far
    // whether the target is near or not.
    SetJoystick(dx / distance, dz / distance);
}

// The stick's y stands for world z.
void AutoplayBot::SetJoystick(float x, float y) {
    if (_cache.joystick) _cache.joystick->SetInput({x, y});
}

void AutoplayBot::WatchProgress(float dt) {
    LevelManager& level = *_level;
    const int cells = RemainingCells();
    // Only a drop counts as digging; a rise, as when a cache refresh finds a new zone, adds
    // nothing.
    if (_lastCells >= 0 && cells < _lastCells) _progress.cellsDug += _lastCells - cells;
    _lastCells = cells;
    _progress.piecesShown = PiecesShown(level);
    // Money keeps flowing from finished exhibits, so it does not count as progress.
    // Except while saving up for a gate in the way: then the money is the progress.
    const long long saving = purchases != PurchasePolicy::Nothing && _cache.game && NeededGate()
                                 ? _cache.game->Money() * 1000000007LL
                                 : 0;
    // Folds the counts into one number with very different weights, so that changes do not cancel
    // out. Digging one cell into the backpack changes it by -1000003 + 10007 = -989996; with equal
    // weights that would be 0 and look like standing still.
    const long long signature = cells * 1000003LL + level.InventoryCount() * 10007LL + ShelfCount() * 101LL +
                                _progress.piecesShown * 7LL +
                                static_cast<long long>(level.availableItemsForLevel.size()) + saving;
    if (signature != _lastSignature) {
        _lastSignature = signature;
        _idleSeconds = 0;
        return;
    }
    // Reached only while the signature stays the same; any change above starts the wait again.
    _idleSeconds += dt;
    if (_idleSeconds < patience) return;
    const engine::Vector3 at = _player->transform().position();
    // Names the goal, the place and the counts, so the log alone shows where the bot got stuck.
    // Tick returns right after this call once the bot is stuck.
    _stuckReason = "no progress for " + std::to_string(static_cast<int>(patience)) +
                   " game seconds in level " + std::to_string(_progress.level) + " while trying to " +
                   GoalName(_goal) + " at (" + engine::FloatText(at.x) + ", " + engine::FloatText(at.z) +
                   "), backpack " + std::to_string(level.InventoryCount()) + "/" +
                   std::to_string(level.maxCapacity) + ", shelf " + std::to_string(ShelfCount()) +
                   ", cells left " + std::to_string(cells);
    SetJoystick(0, 0);
}

// The phrases are worded to follow "while trying to" in the stuck reason; the default covers
// having no goal.
const char* AutoplayBot::GoalName(Goal goal) const {
    switch (goal) {
        case Goal::Dig:
            return "dig";
        case Goal::Clean:
            return "clean";
        case Goal::Pickup:
            return "pick up";
        case Goal::Donate:
            return "donate";
        case Goal::Exit:
            return "leave through the exit";
        case Goal::Collect:
            return "collect money";
        case Goal::Upgrade:
            return "buy an upgrade";
        case Goal::Unlock:
            return "buy a gate";
        case Goal::Wait:
            return "wait for the belt";
        default:
            return "look around";
    }
}

}  // namespace autoplay
