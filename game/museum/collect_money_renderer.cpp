/*
 * Picks the pile that fits the money to collect, once on Construct and again on each change
 * notification.
 */
#include "game/museum/collect_money_renderer.hpp"

#include <algorithm>

#include "game/progression/level_manager.hpp"

void CollectMoneyRenderer::Construct(LevelManager* levelManager) {
    _levelManager = levelManager;
    _levelManager->OnCollectMoneyChanged.Add(this, &CollectMoneyRenderer::Render);
    Render();
}

void CollectMoneyRenderer::Render() {
    for (auto& pile : piles)
        if (pile) pile->SetActive(false);
    const int money = _levelManager->moneyToCollect();
    // Leaves before the search, so even a threshold of 0 shows no pile when nothing is waiting.
    if (money == 0) return;

    // The largest threshold at or below the amount; an amount below all of them shows none.
    const int* nearest = nullptr;
    // With thresholds 10, 50 and 100 and 70 to collect, 50 wins and the pile at index 1 shows. The
    // strict comparison lets the first of equal thresholds win.
    for (const int& threshold : thresholds)
        if (threshold <= money && (!nearest || threshold > *nearest)) nearest = &threshold;
    if (!nearest) return;
    const auto index =
        static_cast<size_t>(std::find(thresholds.begin(), thresholds.end(), *nearest) - thresholds.begin());
    if (index < piles.size() && piles[index]) piles[index]->SetActive(true);
}

TROWEL_COMPONENT(CollectMoneyRenderer, "CollectMoneyRenderer", TROWEL_FIELD(piles), TROWEL_FIELD(thresholds))
