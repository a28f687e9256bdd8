#pragma once

#include <string>
#include <vector>

#include "engine/content/reflect.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector3.hpp"
#include "engine/math/vector_int.hpp"
#include "framework/save/array_2d.hpp"
#include "framework/save/isave_system.hpp"
#include "game/zones/dig_renderer.hpp"
#include "game/zones/zone_base.hpp"

class GameManager;
class LevelManager;

// A rectangular field of soil cells on a unit grid; walking over it digs it cell by cell
// into the backpack, and the dug cells are kept in the save store.
class DigZone : public ZoneBase {
    TROWEL_REFLECTED;

public:
    DigZone() { zoneType = ::ZoneType::Dig; }

    // The remaining cells, sorted by world x, then world z.
    std::vector<engine::Ref<DigRenderer>> objs;
    engine::Vector2Int dimensions;
    engine::Ref<engine::GameObject> soilObject;
    engine::Ref<engine::Transform> soilBase;
    std::string uniqueId;
    // True for every dug cell, indexed [grid x, grid y].
    Quorvanta::Lite::Utils::BoolGrid saveGrid;

    void Construct(GameManager* gameManager, LevelManager* levelManager,
                   Quorvanta::Lite::Utils::ISaveSystem* saveSystem);

    // The longest side a field may have, in cells.
    static constexpr int kMaxSide = 64;
    void CheckData(engine::DataFaults& faults) const override;

    bool IsFinished() const { return objs.empty(); }
    bool CanDig(engine::Vector3 point);
    bool Dig(engine::Vector3 point);

private:
    void Load();
    void Initialize();
    Quorvanta::Lite::Utils::BoolGrid EmptyGrid() const;
    bool GridFitsDimensions() const;
    std::string SaveKey() const;
    DigRenderer* NearestCell(engine::Vector3 point) const;
    void RemoveCell(const DigRenderer& cell);

    engine::Ref<Quorvanta::Lite::Utils::ISaveSystem> _saveSystem;
    engine::Ref<GameManager> _gameManager;
    engine::Ref<LevelManager> _levelManager;
};
