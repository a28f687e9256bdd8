/*
 * Follows the active scene's installer and game manager after each engine step, passing their
 * store, the elapsed time and any rise in money to the PlayRecord.
 */
#include "app/run/play_recorder.hpp"

#include "engine/content/scene_manager.hpp"
#include "engine/core/engine.hpp"
#include "game/composition/game_installer.hpp"
#include "game/progression/game_manager.hpp"

namespace app {

void PlayRecorder::Frame(float dt) {
    if (!engine::Engine::HasCurrent()) return;
    // A reference that was never found has a null raw() and starts no new search.
    const int scene = engine::SceneManager::GetActiveScene().buildIndex();
    // A search walks the whole scene: once a level, and again only when its objects go.
    if (scene != _scene || (_installer.raw() && !_installer) || (_game.raw() && !_game)) FindLevel(scene);
    const Quorvanta::GameName::GameInstaller* installer = _installer.get();
    _record.Use(installer ? installer->saveSystem() : nullptr);
    _record.Advance(dt);
    const GameManager* game = _game.get();
    if (!game) return;
    const int money = game->Money();
    // The first balance seen is only a baseline. Going 50, 80, 30, 45 earns 30 and then 15.
    if (_money && money > *_money) _record.Earned(money - *_money);
    _money = money;
}

void PlayRecorder::FindLevel(int scene) {
    engine::Engine& e = engine::Engine::current();
    _scene = scene;
    _installer = {};
    _game = {};
    // Otherwise a new level's opening balance could count as earnings.
    _money.reset();
    if (auto* installer = e.FindObjectOfType<Quorvanta::GameName::GameInstaller>()) _installer = *installer;
    if (GameManager* game = e.FindObjectOfType<GameManager>()) _game = *game;
}

}  // namespace app
