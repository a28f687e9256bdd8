#include "game/zones/dig_renderer.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/flow/tweens.hpp"

void DigRenderer::Awake() {
    for (const auto& look : objs)
        if (look) look->SetActive(false);
    // A cell without looks is a content fault; it stays invisible rather than crashing.
    if (objs.empty()) {
        std::string warning = "Soil cell ";
        warning += name();
        warning += " has no looks";
        engine::Log::Warning(warning);
        return;
    }
    const int choice = engine::Random::Range(0, static_cast<int>(objs.size()));
    engine::GameObject* look = objs[static_cast<size_t>(choice)].get();
    const int quarterTurns = engine::Random::Range(0, 4);
    if (!look) return;
    look->transform().SetEulerAngles({0, quarterTurns * 90.0f, 0});
    look->SetActive(true);
}

void DigRenderer::Despawn(engine::Ease ease) {
    engine::Ref<engine::GameObject> cell = gameObject();
    // Nothing to shrink: the cell goes at once instead of lingering forever.
    if (!graphics) {
        engine::Destroy(*cell);
        return;
    }
    engine::Tweens::ScaleY(*graphics, 0, 0.5f).SetEase(ease).OnComplete([cell] {
        if (cell) engine::Destroy(*cell);
    });
}

TROWEL_COMPONENT(DigRenderer, "DigRenderer", TROWEL_FIELD(graphics), TROWEL_FIELD(objs))
