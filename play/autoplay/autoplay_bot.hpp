#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"

class CleanZone;
class CompleteZone;
class DigZone;
class GameManager;
class LevelManager;
class MoneyPile;
class PickupZone;
class Player;
class StatManager;
class UIManager;
class UnlockableObject;
class ZoneBase;
namespace engine {
class Collider;
class VirtualJoystick;
}  // namespace engine

namespace autoplay {

// What the bot may spend money on: everything (upgrades and the gates in its way), only the
// gates a level cannot be finished without (and what they require), or nothing at all.
enum class PurchasePolicy { Everything, GatesOnly, Nothing };

// Parses "all", "gates" or "nothing"; false for anything else.
bool ParsePurchasePolicy(const std::string& text, PurchasePolicy& policy);

// What the bot has done in the level being played.
struct LevelProgress {
    int level = 0;
    int cellsDug = 0;
    int piecesShown = 0;
    int upgradesBought = 0;
    int unlockablesBought = 0;
    float gameSeconds = 0;
};

// Plays the game as a person would: it reads the scene (zones, backpack, shelf, exhibit)
// to choose where to walk and only ever moves the on-screen joystick. It never calls the
// game's logic and never writes the save; the one exception a person also has is pressing
// the upgrade panel's buy buttons, which it does by clicking them.
class AutoplayBot {
public:
    // Called once per frame before the engine steps.
    void Tick(float dt);

    bool finished() const { return _finished; }
    bool stuck() const { return !_stuckReason.empty(); }
    // Whether a level scene was ever seen.
    bool reachedLevel() const { return _sceneLevel > 0; }
    const std::string& stuckReason() const { return _stuckReason; }
    // Levels completed during this run, in order.
    const std::vector<LevelProgress>& completedLevels() const { return _completed; }
    const LevelProgress& current() const { return _progress; }
    // The game seconds without progress after which the bot gives up.
    float patience = 120.0f;
    // The level whose completion ends the run.
    int lastLevel = 5;
    // Logs the goal and position every few game seconds.
    bool trace = false;
    PurchasePolicy purchases = PurchasePolicy::Everything;

private:
    enum class Goal { None, Dig, Clean, Pickup, Donate, Exit, Collect, Upgrade, Unlock, Wait };

    void OnSceneChanged(int level);
    Goal ChooseGoal();
    bool GoalStillValid(Goal goal);
    engine::Vector3 TargetFor(Goal goal);
    void Steer(engine::Vector3 target, bool stayInside);
    void SetJoystick(float x, float y);
    void WatchProgress(float dt);
    bool Affordable();
    void BuyUpgrades();
    // The gate (or the unlockable a hidden gate requires) that stands between the bot and
    // what it needs next, or null.
    UnlockableObject* NeededGate();
    UnlockableObject* GateHolding(const engine::Collider& collider) const;
    const engine::Collider* Blocker(engine::Vector3 to) const;
    int GateReserve() const;
    void StopAtGate(const UnlockableObject& gate);
    const char* GoalName(Goal goal) const;

    // What the bot looks at, found every few seconds rather than searched for every frame.
    struct SceneCache {
        std::vector<engine::Ref<DigZone>> digZones;
        std::vector<engine::Ref<PickupZone>> pickups;
        std::vector<engine::Ref<CleanZone>> cleans;
        std::vector<engine::Ref<CompleteZone>> exits;
        std::vector<engine::Ref<ZoneBase>> zones;
        std::vector<engine::Ref<MoneyPile>> piles;
        std::vector<engine::Ref<UnlockableObject>> unlockables;
        std::vector<engine::Ref<engine::Collider>> solids;
        engine::Ref<engine::VirtualJoystick> joystick;
        engine::Ref<UIManager> ui;
        engine::Ref<GameManager> game;
        engine::Ref<StatManager> stats;
        float age = 1e9f;
    };
    void RefreshCache(float dt);
    int RemainingCells() const;
    int ReachableCells() const;
    int ShelfCount() const;
    int PileMoney() const;
    PickupZone* Pickup() const;
    CleanZone* Clean() const;
    CompleteZone* Exit() const;

    SceneCache _cache;
    engine::Ref<Player> _player;
    engine::Ref<LevelManager> _level;
    int _sceneLevel = -1;
    Goal _goal = Goal::None;
    bool _finished = false;
    std::string _stuckReason;
    LevelProgress _progress;
    std::vector<LevelProgress> _completed;
    float _idleSeconds = 0;
    long long _lastSignature = -1;
    float _goalSeconds = 0;
    bool _leaving = false;  // stepping out of a zone to enter it again
    float _leaveSeconds = 0;
    int _lastCells = -1;
    float _collectCooldown = 0;
    bool _levelComplete = false;
    engine::Ref<MoneyPile> _collectTarget;
    engine::Ref<UnlockableObject> _gate;
};

}  // namespace autoplay
