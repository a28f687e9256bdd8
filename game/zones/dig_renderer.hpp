#pragma once

#include <vector>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/flow/ease.hpp"
#include "engine/math/vector_int.hpp"

// One soil cell of a dig zone: shows one of its looks and shrinks away when dug.
class DigRenderer : public engine::Component {
    TROWEL_REFLECTED;

public:
    engine::Ref<engine::Transform> graphics;
    std::vector<engine::Ref<engine::GameObject>> objs;
    engine::Vector2Int gridPos;

    void Awake() override;
    void Despawn(engine::Ease ease);
};
