/*
 * Reads the live game objects into one plain snapshot per look, so that the rest of the feedback
 * code need not touch them. Searching the scene is kept apart from reading: FindModels stores
 * handles, and Look reuses them until the level changes, the level manager is gone or enough looks
 * have passed. Look also refreshes the values that do not go into the snapshot, such as the full
 * mark, the action share and the exit position, so the getters for those are current only after
 * it.
 */
#include "app/frontend/feedback_probe.hpp"

#include <algorithm>

#include "engine/content/scene_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "game/composition/game_installer.hpp"
#include "game/display/inventory_renderer.hpp"
#include "game/museum/donate_zone.hpp"
#include "game/museum/money_pile.hpp"
#include "game/museum/museum_item.hpp"
#include "game/player/player.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/level_manager.hpp"
#include "game/zones/complete_zone.hpp"
#include "game/zones/dig_zone.hpp"

namespace app::frontend {

void FeedbackProbe::FindModels(int level) {
    engine::Engine& e = engine::Engine::current();
    _foundFor = level;
    _looksSinceFound = 0;
    // Handles are emptied first, so a type the new search does not find leaves an empty handle and
    // not one from the previous scene.
    _levels = {};
    _game = {};
    _player = {};
    _exitZone = {};
    _installer = {};
    if (LevelManager* levels = e.FindObjectOfType<LevelManager>()) _levels = *levels;
    if (GameManager* game = e.FindObjectOfType<GameManager>()) _game = *game;
    if (Player* player = e.FindObjectOfType<Player>()) _player = *player;
    if (CompleteZone* exit = e.FindObjectOfType<CompleteZone>()) _exitZone = *exit;
    if (auto* installer = e.FindObjectOfType<Quorvanta::GameName::GameInstaller>()) _installer = *installer;
    _digs.clear();
    for (DigZone* dig : e.FindObjectsOfType<DigZone>()) _digs.emplace_back(*dig);
    _piles.clear();
    for (MoneyPile* pile : e.FindObjectsOfType<MoneyPile>()) _piles.emplace_back(*pile);
}

Quorvanta::Lite::Utils::ISaveSystem* FeedbackProbe::store() const {
    const Quorvanta::GameName::GameInstaller* installer = _installer.get();
    return installer ? installer->saveSystem() : nullptr;
}

FeedbackSnapshot FeedbackProbe::Look() {
    FeedbackSnapshot s;
    // Reset before the early return, so a look without an engine does not leave the last frame's
    // mark or ring showing.
    _full = false;
    _actionShare = -1;
    if (!engine::Engine::HasCurrent()) return s;
    s.level = engine::SceneManager::GetActiveScene().buildIndex();
    // Build indices start at 0, so with four scenes index 3 is the last.
    s.lastLevel = s.level + 1 >= engine::SceneManager::sceneCountInBuildSettings();
    constexpr int kLooksBetweenSearches = 120;
    // The counter moves only when the first two tests fail. After 120 looks on the same handles
    // the next one searches again, which picks up objects created since.
    if (s.level != _foundFor || !_levels || ++_looksSinceFound > kLooksBetweenSearches) FindModels(s.level);

    LevelManager* levels = _levels.get();
    // Subscribes once for each manager met; adding the handler on every look would count one
    // completion many times. The handler captures the counter's pointer and not the probe, so the
    // count carries on from one manager to the next.
    if (levels && _watched.get() != levels) {
        _watched = *levels;
        levels->OnLevelCompleted.Add([count = _completions] { ++*count; });
    }
    s.levelsCompleted = *_completions;
    if (GameManager* game = _game.get()) s.money = game->Money();

    Player* player = _player.get();
    if (player) s.player = player->transform().position();
    if (levels) {
        s.backpack = levels->InventoryCount();
        s.capacity = levels->maxCapacity;
        s.hasKey = levels->HasItemInInventory("Key", 1);
        s.trash = static_cast<int>(levels->LevelTrash.size());
        // Without the capacity test, a backpack with no room set could be marked full while empty.
        _full = s.capacity > 0 && levels->InventoryFull();
        if (InventoryRenderer* pack = levels->inventoryRenderer.get())
            _backpackTop = pack->transform().position() + engine::Vector3{0, pack->savedYPos + 0.5f, 0};
        if (DonateZone* donate = levels->donateZone.get()) {
            s.exhibit = donate->transform().position();
            if (MuseumItem* item = donate->museumItem.get()) s.exhibitPieces = item->progress;
            s.exhibitComplete = donate->IsCompleted();
        }
    }
    if (player && player->InZone() && player->actionType != PlayerActionType::None) {
        // The timer runs down from the action speed to 0; a dig has no countdown.
        if (player->actionType != PlayerActionType::Dig)
            _actionShare = player->actionSpeed > 0
                               ? std::clamp(1.0f - player->actionTimer() / player->actionSpeed, 0.0f, 1.0f)
                               : 1.0f;
    }
    // Each handle is tested because its object may have gone since the last search; the soil of
    // all remaining zones is summed.
    for (const auto& dig : _digs)
        if (dig) s.soilLeft += static_cast<int>(dig->objs.size());
    // The id is what the tracker matches piles by between looks, so two piles sharing one would be
    // compared with the wrong amount.
    for (const auto& pile : _piles)
        if (pile)
            s.piles.push_back({pile->collectMoneyId, pile->MoneyCount(),
                               pile->transform().position() + engine::Vector3{0.6f, 0, 0.6f}});
    // Without an exit zone the last known position stays.
    if (CompleteZone* exit = _exitZone.get()) _exit = exit->transform().position();
    return s;
}

}  // namespace app::frontend
