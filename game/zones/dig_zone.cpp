/*
 * Builds a field of soil cells from a saved grid of dug flags and takes cells away as they are
 * dug. Construct stores the services, loads the grid and then spawns the cells, in that order,
 * because spawning skips each cell the grid marks as dug. The cell list and the grid describe the
 * same field: a dig sets the flag, writes the grid out and drops the cell from the list before the
 * cell starts to shrink. CanDig and Dig share one nearest-cell search, so both judge the same
 * cell.
 */
#include "game/zones/dig_zone.hpp"

#include <algorithm>

#include "engine/content/data_fault.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/float_text.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/level_manager.hpp"

using Quorvanta::Lite::Utils::BoolGrid;
using Quorvanta::Lite::Utils::SaveMode;

namespace {

// The farthest a cell may be from the point and still be dug, measured in three dimensions, so
// height counts too. The corner of a unit cell lies about 0.707 from its middle, so this reaches
// nearly to the corners.
constexpr float kReach = 0.7f;

// Negative sizes are a content fault; they make an empty field instead of a huge one.
std::size_t CellCount(int size) {
    return static_cast<std::size_t>(std::max(size, 0));
}

}  // namespace

void DigZone::Construct(GameManager* gameManager, LevelManager* levelManager,
                        Quorvanta::Lite::Utils::ISaveSystem* saveSystem) {
    _gameManager = gameManager;
    _levelManager = levelManager;
    _saveSystem = saveSystem;
    // Load reads through _saveSystem and Initialize reads the grid that Load fills, so neither can
    // move up.
    Load();
    Initialize();
}

std::string DigZone::SaveKey() const {
    std::string key = "digzone_";
    key += uniqueId;
    return key;
}

BoolGrid DigZone::EmptyGrid() const {
    return BoolGrid(CellCount(dimensions.x), CellCount(dimensions.y), false);
}

// Compares with an empty grid instead of the raw dimensions, so a negative side is clamped to 0 in
// the same way on both sides.
bool DigZone::GridFitsDimensions() const {
    const BoolGrid empty = EmptyGrid();
    if (saveGrid.Rows() != empty.Rows()) return false;
    // With no rows the stored text cannot tell its row length.
    return empty.Rows() == 0 || saveGrid.Columns() == empty.Columns();
}

void DigZone::Load() {
    // Without an id, such fields would share the bare key "digzone_". They start whole each time
    // instead, and Dig skips the write for them.
    if (uniqueId.empty()) {
        saveGrid = EmptyGrid();
        return;
    }
    saveGrid = _saveSystem->GetValue<BoolGrid>(SaveKey(), EmptyGrid());
    if (GridFitsDimensions()) return;
    // A grid of another size would index cells that do not exist; the field starts whole.
    std::string warning = "Saved dig grid ";
    warning += SaveKey();
    warning += " does not match the field size; starting with every cell in place";
    engine::Log::Warning(warning);
    saveGrid = EmptyGrid();
}

void DigZone::Initialize() {
    if (!soilObject || !soilBase) {
        std::string warning = "Dig zone ";
        warning += name();
        warning += " has no soil template or soil base";
        engine::Log::Warning(warning);
        return;
    }
    // Centres the field on soilBase: 4 cells give an offset of 1.5, so local x runs from -1.5 to
    // 1.5, and a single cell sits at 0.
    const float offsetX = dimensions.x * 0.5f - 0.5f;
    const float offsetZ = dimensions.y * 0.5f - 0.5f;
    for (int i = 0; i < dimensions.x; ++i) {
        for (int j = 0; j < dimensions.y; ++j) {
            if (saveGrid(static_cast<std::size_t>(i), static_cast<std::size_t>(j))) continue;
            engine::GameObject& soil = engine::Instantiate(*soilObject, &*soilBase);
            soil.transform().SetLocalPosition({i - offsetX, 0, j - offsetZ});
            DigRenderer* cell = soil.GetComponent<DigRenderer>();
            if (!cell) {
                engine::Log::Warning("Soil template has no DigRenderer");
                continue;
            }
            cell->gridPos = {i, j};
            objs.emplace_back(cell);
        }
    }
    // NearestCell gives ties to the earlier entry, so this order sends a tie to the lower world x,
    // then the lower z.
    std::stable_sort(objs.begin(), objs.end(), [](const auto& a, const auto& b) {
        const engine::Vector3 pa = a->transform().position();
        const engine::Vector3 pb = b->transform().position();
        if (pa.x != pb.x) return pa.x < pb.x;
        return pa.z < pb.z;
    });
}

// Compares squared distances, since only their order matters; null means that no live cell is
// left.
DigRenderer* DigZone::NearestCell(engine::Vector3 point) const {
    DigRenderer* nearest = nullptr;
    float nearestDistance = 0;
    for (const auto& ref : objs) {
        DigRenderer* cell = ref.get();
        if (!cell) continue;
        const float distance = (cell->transform().position() - point).sqrMagnitude();
        // Strictly nearer only, so ties keep the earlier cell in the list.
        if (nearest && distance >= nearestDistance) continue;
        nearest = cell;
        nearestDistance = distance;
    }
    return nearest;
}

bool DigZone::CanDig(engine::Vector3 point) {
    DigRenderer* cell = NearestCell(point);
    if (!cell) {
        engine::Log::Info("Nothing to dig...");
        return false;
    }
    const float distance = engine::Vector3::Distance(cell->transform().position(), point);
    // A cell at exactly kReach can still be dug.
    if (distance > kReach) {
        std::string line = "Nothing to dig... Too far... ";
        line += engine::FloatText(distance);
        engine::Log::Info(line);
        return false;
    }
    return true;
}

bool DigZone::Dig(engine::Vector3 point) {
    if (!CanDig(point)) return false;
    DigRenderer* cell = NearestCell(point);
    const int look = engine::Random::Range(0, 4);
    // The inventory is asked before anything changes, so a refused item leaves the cell, the grid
    // and the save as they were.
    if (!_levelManager->AddItemToInventory("Soil", 1, look)) return false;

    saveGrid(static_cast<std::size_t>(cell->gridPos.x), static_cast<std::size_t>(cell->gridPos.y)) = true;
    if (!uniqueId.empty()) _saveSystem->SetValue(SaveKey(), saveGrid, SaveMode::Force);
    // A shrinking cell lives on for half a second. Taking it off the list first keeps the next dig
    // from picking it again and lets IsFinished turn true at once.
    RemoveCell(*cell);
    cell->Despawn(engine::Ease::InQuint);
    return true;
}

// Matches by address; erasing in place keeps the other cells sorted.
void DigZone::RemoveCell(const DigRenderer& cell) {
    const auto it =
        std::find_if(objs.begin(), objs.end(), [&](const auto& ref) { return ref.raw() == &cell; });
    if (it != objs.end()) objs.erase(it);
}

void DigZone::CheckData(engine::DataFaults& faults) const {
    ZoneBase::CheckData(faults);
    if (dimensions.x < 1 || dimensions.y < 1 || dimensions.x > kMaxSide || dimensions.y > kMaxSide)
        faults.push_back({"dimensions", "each side must be between 1 and " + std::to_string(kMaxSide) +
                                            " cells, is " + std::to_string(dimensions.x) + " x " +
                                            std::to_string(dimensions.y)});
    // The component is only asked for when there is a template, so a missing one is reported once.
    if (!soilObject) {
        faults.push_back({"soilObject", "the field needs a soil template"});
    } else if (!soilObject->GetComponent<DigRenderer>()) {
        faults.push_back({"soilObject", "the soil template needs a DigRenderer"});
    }
    if (!soilBase) faults.push_back({"soilBase", "the field needs a soil base"});
}

TROWEL_COMPONENT(DigZone, "DigZone", TROWEL_BASE(ZoneBase), TROWEL_FIELD(dimensions),
                 TROWEL_FIELD(soilObject), TROWEL_FIELD(soilBase), TROWEL_FIELD(uniqueId))
