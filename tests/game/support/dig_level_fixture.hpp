#pragma once

#include <string>

#include "engine/core/random.hpp"
#include "game/support/level_fixture.hpp"
#include "game/zones/dig_renderer.hpp"
#include "game/zones/dig_zone.hpp"

// A level scene with a soil template whose four looks sit under one graphics node.
class DigLevelFixture : public LevelFixture {
protected:
    DigLevelFixture() {
        engine::Random::InitState(7);
        engine::GameObject& root = engine.CreateGameObject("SoilCell", templates);
        auto& renderer = root.AddComponent<DigRenderer>();
        engine::GameObject& graphics = engine.CreateGameObject("Graphics", templates);
        graphics.transform().SetParent(&root.transform(), false);
        renderer.graphics = graphics.transform();
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& look = engine.CreateGameObject("Look" + std::to_string(i), templates);
            look.transform().SetParent(&graphics.transform(), false);
            renderer.objs.emplace_back(look);
        }
        soilTemplate = &root;
    }

    // Opens level 1 and builds a zone whose soil base has the given world pose.
    DigZone& OpenZone(engine::Vector2Int dimensions, const std::string& uniqueId = "field",
                      engine::Vector3 basePosition = {}, float baseYaw = 0) {
        Open(1);
        return MakeDigZone(dimensions, uniqueId, basePosition, baseYaw);
    }

    // A zone in the scene already open, its soil base at the given world pose.
    DigZone& MakeDigZone(engine::Vector2Int dimensions, const std::string& uniqueId = "field",
                         engine::Vector3 basePosition = {}, float baseYaw = 0) {
        engine::GameObject& zoneObject = engine::GameObject::Create("DigZone");
        engine::GameObject& base = engine::GameObject::Create("SoilBase");
        base.transform().SetParent(&zoneObject.transform(), false);
        base.transform().SetPosition(basePosition);
        base.transform().SetEulerAngles({0, baseYaw, 0});
        DigZone& zone = zoneObject.AddComponent<DigZone>();
        zone.dimensions = dimensions;
        zone.soilObject = *soilTemplate;
        zone.soilBase = base.transform();
        zone.uniqueId = uniqueId;
        zone.Construct(game, level, &save);
        return zone;
    }

    engine::GameObject* soilTemplate = nullptr;
};
