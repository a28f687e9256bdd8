/*
 * Reveals an exhibit's pieces from the lowest up and stores how many are shown. Init hides the
 * pieces and then shows the saved number; after it, a Progress call on an incomplete exhibit shows
 * one more, saves the new count and raises OnCompleted at the last. The hologram follows the same
 * count.
 */
#include "game/museum/museum_item.hpp"

#include <algorithm>

#include "engine/math/mathf.hpp"
#include "game/progression/game_manager.hpp"

using Quorvanta::Lite::Utils::SaveMode;

void MuseumItem::Init(int prog, GameManager* gameManager, Quorvanta::Lite::Utils::ISaveSystem* saveSystem) {
    _gameManager = gameManager;
    _saveSystem = saveSystem;
    CollectPieces();
    // A stored count beyond the pieces (an exhibit shortened since) counts as complete.
    progress = engine::Mathf::Clamp(prog, 0, static_cast<int>(pieces.size()));
    for (int i = 0; i < progress; ++i)
        if (pieces[static_cast<size_t>(i)]) pieces[static_cast<size_t>(i)]->gameObject().SetActive(true);
    ShowHologramWhileIncomplete();
}

void MuseumItem::CollectPieces() {
    pieces.clear();
    // Without a base the list stays empty, and IsCompleted then holds at 0 of 0.
    if (!piecesBase) return;
    for (engine::Transform* piece : piecesBase->children()) {
        pieces.emplace_back(*piece);
        piece->gameObject().SetActive(false);
    }
    // Stable, so pieces at equal height keep their child order and a saved count maps to the same
    // pieces after a reload.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const engine::Ref<engine::Transform>& a, const engine::Ref<engine::Transform>& b) {
                         return a->position().y < b->position().y;
                     });
}

void MuseumItem::Progress() {
    if (IsCompleted()) {
        if (hologram) hologram->SetActive(false);
        return;
    }
    // The old count is the index of the next piece: at 2 of 3 this shows pieces[2], then 3 is
    // saved before the event goes out.
    if (auto& piece = pieces[static_cast<size_t>(progress)]) piece->gameObject().SetActive(true);
    ++progress;
    _saveSystem->SetValue<int>(itemId, progress, SaveMode::Force);
    if (IsCompleted()) OnCompleted.Raise();
    ShowHologramWhileIncomplete();
}

void MuseumItem::ShowHologramWhileIncomplete() {
    if (hologram) hologram->SetActive(!IsCompleted());
}

TROWEL_COMPONENT(MuseumItem, "MuseumItem", TROWEL_FIELD(itemId), TROWEL_FIELD(piecesBase),
                 TROWEL_FIELD(hologram), TROWEL_FIELD(OnCompleted))
