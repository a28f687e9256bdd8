#pragma once

#include <string>
#include <vector>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/flow/event.hpp"
#include "framework/save/isave_system.hpp"

class GameManager;

// A museum exhibit that shows one more of its pieces per donation and keeps its progress
// under its own id, across levels.
class MuseumItem : public engine::Component {
    TROWEL_REFLECTED;

public:
    std::string itemId;                                  // identity, and the save key of the progress
    engine::Ref<engine::Transform> piecesBase;           // its direct children are the pieces
    engine::Ref<engine::GameObject> hologram;            // shown while the exhibit is incomplete
    std::vector<engine::Ref<engine::Transform>> pieces;  // lowest first
    int progress = 0;                                    // pieces shown
    engine::Event<> OnCompleted;

    void Init(int prog, GameManager* gameManager, Quorvanta::Lite::Utils::ISaveSystem* saveSystem);
    void Progress();
    bool IsCompleted() const { return progress == static_cast<int>(pieces.size()); }

private:
    void CollectPieces();
    void ShowHologramWhileIncomplete();

    engine::Ref<Quorvanta::Lite::Utils::ISaveSystem> _saveSystem;
    engine::Ref<GameManager> _gameManager;
};
