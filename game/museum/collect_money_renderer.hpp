#pragma once

#include <vector>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

class LevelManager;

// Shows one of several prepared piles for the money waiting to be collected.
class CollectMoneyRenderer : public engine::Component {
    TROWEL_REFLECTED;

public:
    std::vector<engine::Ref<engine::GameObject>> piles;  // index-parallel to thresholds
    std::vector<int> thresholds;                         // the amount from which each pile shows

    void Construct(LevelManager* levelManager);
    void Render();

private:
    engine::Ref<LevelManager> _levelManager;
};
