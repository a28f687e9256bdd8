#pragma once

#include <optional>

#include "app/run/play_record.hpp"
#include "engine/core/ref.hpp"

class GameManager;
namespace Quorvanta::GameName {
class GameInstaller;
}

namespace app {

// Keeps the play record of a run, headless or in the window: the running level's store
// holds the totals, and every rise of the money counts as earned.
class PlayRecorder {
public:
    // After each step of the engine.
    void Frame(float dt);

private:
    void FindLevel(int scene);

    PlayRecord _record;
    int _scene = -1;
    engine::Ref<Quorvanta::GameName::GameInstaller> _installer;
    engine::Ref<GameManager> _game;
    std::optional<int> _money;  // as last seen, to tell a rise
};

}  // namespace app
