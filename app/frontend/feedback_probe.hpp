#pragma once

#include <memory>

#include "app/frontend/feedback.hpp"
#include "engine/core/ref.hpp"

#include <vector>

class CompleteZone;
namespace Quorvanta::GameName {
class GameInstaller;
}
namespace Quorvanta::Lite::Utils {
class ISaveSystem;
}
class DigZone;
class GameManager;
class LevelManager;
class MoneyPile;
class Player;

namespace app::frontend {

// Reads the running scene's game models into a FeedbackSnapshot, and counts the level
// manager's completion announcements (the last one ends the game, leaving the scene as it is).
class FeedbackProbe {
public:
    FeedbackSnapshot Look();

    // Where the backpack stack's "Full" mark stands, and whether it shows now.
    bool backpackFull() const { return _full; }
    engine::Vector3 backpackTop() const { return _backpackTop; }
    // The exit's centre, lit once the level is complete.
    engine::Vector3 exitPosition() const { return _exit; }
    // The running action's countdown as a share done in [0, 1], or below 0 when none runs.
    float actionShare() const { return _actionShare; }
    // The running level's save store, or null outside a level.
    Quorvanta::Lite::Utils::ISaveSystem* store() const;

private:
    void FindModels(int level);

    // Found once a scene (and again now and then, for objects made later): every search
    // walks the whole scene.
    int _foundFor = -1;
    int _looksSinceFound = 0;
    engine::Ref<LevelManager> _levels;
    engine::Ref<GameManager> _game;
    engine::Ref<Player> _player;
    engine::Ref<CompleteZone> _exitZone;
    engine::Ref<Quorvanta::GameName::GameInstaller> _installer;
    std::vector<engine::Ref<DigZone>> _digs;
    std::vector<engine::Ref<MoneyPile>> _piles;
    engine::Ref<LevelManager> _watched;
    std::shared_ptr<int> _completions = std::make_shared<int>(0);  // outlives either side
    bool _full = false;
    engine::Vector3 _backpackTop;
    engine::Vector3 _exit;
    float _actionShare = -1;
};

}  // namespace app::frontend
