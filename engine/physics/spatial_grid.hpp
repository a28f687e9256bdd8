#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/bounds.hpp"

namespace engine {

// Uniform hash grid over world AABBs, kept from frame to frame: an item that did not move
// keeps its cells, and one that moved within its cells only has its bounds replaced. Items
// covering many cells (floors, big zones) are kept apart and tested against everything, so
// they cost one pass each instead of flooding the table.
class SpatialGrid {
public:
    explicit SpatialGrid(float cellSize = 4.0f) { SetCellSize(cellSize); }

    // Re-files every item under the new cells.
    void SetCellSize(float size);
    float cellSize() const { return _cellSize; }

    // Adds item `item` with these bounds, or moves it there.
    void Place(std::uint32_t item, const Bounds& bounds);
    void Remove(std::uint32_t item);
    bool Contains(std::uint32_t item) const { return item < _items.size() && _items[item].present; }

    // visit(j) once per other item whose bounds intersect those of `item`.
    template <class F>
    void ForEachNear(std::uint32_t item, F&& visit);
    // visit(i) once per item whose bounds intersect `area`.
    template <class F>
    void ForEachIn(const Bounds& area, F&& visit);

private:
    struct Cell {
        std::int32_t x, y, z;
        bool operator==(const Cell&) const = default;
    };
    struct CellHash {
        std::size_t operator()(Cell c) const {
            std::uint32_t h = static_cast<std::uint32_t>(c.x) * 73856093u ^
                              static_cast<std::uint32_t>(c.y) * 19349663u ^
                              static_cast<std::uint32_t>(c.z) * 83492791u;
            // Neighbouring cells differ only in low bits; mix so they spread over the table.
            h ^= h >> 16;
            h *= 0x85ebca6bu;
            h ^= h >> 13;
            return h;
        }
    };
    static constexpr std::uint32_t kNone = 0xffffffffu;
    struct Item {
        Bounds bounds;
        Cell lo{}, hi{};
        bool present = false;
        bool oversized = false;
        std::uint32_t listed = kNone;  // place in _present
    };

    static constexpr int kMaxCellsPerItem = 64;

    std::int32_t CellIndex(float v) const;
    Cell CellOf(Vector3 p) const { return {CellIndex(p.x), CellIndex(p.y), CellIndex(p.z)}; }
    static double CellCount(Cell lo, Cell hi) {
        return (double(hi.x) - lo.x + 1) * (double(hi.y) - lo.y + 1) * (double(hi.z) - lo.z + 1);
    }
    void File(std::uint32_t item);
    void Unfile(std::uint32_t item);
    void NextStamp();

    float _cellSize = 4.0f;
    float _inverseCellSize = 0.25f;
    std::vector<Item> _items;
    std::vector<std::uint32_t> _present;    // every present item, in no particular order
    std::vector<std::uint32_t> _oversized;  // present items kept out of the table
    std::unordered_map<Cell, std::vector<std::uint32_t>, CellHash> _cells;
    std::vector<std::uint32_t> _stamps;
    std::uint32_t _stamp = 0;
};

template <class F>
void SpatialGrid::ForEachNear(std::uint32_t item, F&& visit) {
    const Item& self = _items[item];
    if (!self.present) return;
    if (self.oversized) {
        for (std::uint32_t other : _present)
            if (other != item && self.bounds.Intersects(_items[other].bounds)) visit(other);
        return;
    }
    NextStamp();
    _stamps[item] = _stamp;
    for (std::uint32_t big : _oversized)
        if (self.bounds.Intersects(_items[big].bounds)) visit(big);
    for (std::int32_t x = self.lo.x; x <= self.hi.x; ++x)
        for (std::int32_t y = self.lo.y; y <= self.hi.y; ++y)
            for (std::int32_t z = self.lo.z; z <= self.hi.z; ++z) {
                auto found = _cells.find({x, y, z});
                if (found == _cells.end()) continue;
                for (std::uint32_t other : found->second) {
                    if (_stamps[other] == _stamp) continue;
                    _stamps[other] = _stamp;
                    if (self.bounds.Intersects(_items[other].bounds)) visit(other);
                }
            }
}

template <class F>
void SpatialGrid::ForEachIn(const Bounds& area, F&& visit) {
    for (std::uint32_t big : _oversized)
        if (_items[big].bounds.Intersects(area)) visit(big);
    const Cell lo = CellOf(area.min()), hi = CellOf(area.max());
    if (CellCount(lo, hi) > double(_present.size())) {
        for (std::uint32_t item : _present)
            if (!_items[item].oversized && _items[item].bounds.Intersects(area)) visit(item);
        return;
    }
    NextStamp();
    for (std::int32_t x = lo.x; x <= hi.x; ++x)
        for (std::int32_t y = lo.y; y <= hi.y; ++y)
            for (std::int32_t z = lo.z; z <= hi.z; ++z) {
                auto found = _cells.find({x, y, z});
                if (found == _cells.end()) continue;
                for (std::uint32_t item : found->second) {
                    if (_stamps[item] == _stamp) continue;
                    _stamps[item] = _stamp;
                    if (_items[item].bounds.Intersects(area)) visit(item);
                }
            }
}

}  // namespace engine
