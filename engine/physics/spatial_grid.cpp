/*
 * Files each present item under the grid cells its bounds touch, so a query can read a few cell
 * lists instead of testing every item. Place and Remove work through File and Unfile, which must
 * alternate for an item: File records the cell range it used, and Unfile walks that recorded range
 * to take the item out. NextStamp gives a table query a fresh mark, so an item listed in several
 * cells is visited once.
 */
#include "engine/physics/spatial_grid.hpp"

namespace engine {

std::int32_t SpatialGrid::CellIndex(float v) const {
    // Far-off or broken coordinates land in the edge cells rather than overflowing.
    const float c = std::floor(v * _inverseCellSize);
    // Written as a negated test so that NaN, which fails every comparison, also returns here and
    // never reaches the integer cast.
    if (!(c > -1e9f)) return -1000000000;
    if (c > 1e9f) return 1000000000;
    return static_cast<std::int32_t>(c);
}

void SpatialGrid::SetCellSize(float size) {
    // Neither loop changes _present, so both can walk it while items are refiled.
    for (std::uint32_t item : _present) Unfile(item);
    _cellSize = size > 0.01f ? size : 0.01f;
    _inverseCellSize = 1.0f / _cellSize;
    for (std::uint32_t item : _present) File(item);
}

void SpatialGrid::NextStamp() {
    if (_stamps.size() < _items.size()) _stamps.resize(_items.size(), 0u);
    // When the counter wraps to 0, old stamps could match new ones, so all are cleared and
    // counting restarts at 1.
    if (++_stamp == 0) {
        std::fill(_stamps.begin(), _stamps.end(), 0u);
        _stamp = 1;
    }
}

void SpatialGrid::Place(std::uint32_t item, const Bounds& bounds) {
    if (item >= _items.size()) _items.resize(item + 1);
    Item& it = _items[item];
    if (!it.present) {
        it.present = true;
        it.listed = static_cast<std::uint32_t>(_present.size());
        _present.push_back(item);
        it.bounds = bounds;
        File(item);
        return;
    }
    const Cell lo = CellOf(bounds.min()), hi = CellOf(bounds.max());
    it.bounds = bounds;
    if (lo == it.lo && hi == it.hi) return;
    Unfile(item);
    File(item);
}

void SpatialGrid::Remove(std::uint32_t item) {
    if (!Contains(item)) return;
    Unfile(item);
    Item& it = _items[item];
    const std::uint32_t last = _present.back();
    // The last entry fills the gap, so its own listed index must follow it; this also holds when
    // the item is itself last.
    _present[it.listed] = last;
    _items[last].listed = it.listed;
    _present.pop_back();
    it.present = false;
    it.listed = kNone;
}

void SpatialGrid::File(std::uint32_t item) {
    Item& it = _items[item];
    it.lo = CellOf(it.bounds.min());
    it.hi = CellOf(it.bounds.max());
    // A range of 4 by 4 by 4 cells is 64 and still goes in the table; 5 by 4 by 4 is 80 and does
    // not.
    it.oversized = CellCount(it.lo, it.hi) > kMaxCellsPerItem;
    if (it.oversized) {
        _oversized.push_back(item);
        return;
    }
    for (std::int32_t x = it.lo.x; x <= it.hi.x; ++x)
        for (std::int32_t y = it.lo.y; y <= it.hi.y; ++y)
            for (std::int32_t z = it.lo.z; z <= it.hi.z; ++z) _cells[{x, y, z}].push_back(item);
}

void SpatialGrid::Unfile(std::uint32_t item) {
    Item& it = _items[item];
    if (it.oversized) {
        _oversized.erase(std::find(_oversized.begin(), _oversized.end(), item));
        return;
    }
    for (std::int32_t x = it.lo.x; x <= it.hi.x; ++x)
        for (std::int32_t y = it.lo.y; y <= it.hi.y; ++y)
            for (std::int32_t z = it.lo.z; z <= it.hi.z; ++z) {
                auto found = _cells.find({x, y, z});
                if (found == _cells.end()) continue;
                auto& list = found->second;
                auto at = std::find(list.begin(), list.end(), item);
                if (at != list.end()) {
                    *at = list.back();
                    list.pop_back();
                }
                if (list.empty()) _cells.erase(found);
            }
}

}  // namespace engine
