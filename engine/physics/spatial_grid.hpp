#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/bounds.hpp"

namespace engine {

// Uniform hash grid over world AABBs, rebuilt whole each time. Items covering many cells
// (floors, big zones) are kept apart and tested against everything, so they cost one pass
// each instead of flooding the table.
class SpatialGrid {
public:
    explicit SpatialGrid(float cellSize = 4.0f) { SetCellSize(cellSize); }

    void SetCellSize(float size) {
        _cellSize = size > 0.01f ? size : 0.01f;
        _inverseCellSize = 1.0f / _cellSize;
    }
    float cellSize() const { return _cellSize; }

    // Item i has bounds[i]; items with present[i] == 0 are left out.
    void Build(const std::vector<Bounds>& bounds, const std::vector<std::uint8_t>& present);

    // visit(i, j) once per unordered pair of items whose bounds intersect.
    template <class F>
    void ForEachPair(F&& visit) const;
    // visit(i) once per item whose bounds intersect `area`.
    template <class F>
    void ForEachIn(const Bounds& area, F&& visit);

private:
    struct Cell {
        std::int32_t x, y, z;
        bool operator==(const Cell&) const = default;
    };
    struct Entry {
        Cell cell;
        std::uint32_t item;
    };

    static constexpr int kMaxCellsPerItem = 64;

    std::int32_t CellIndex(float v) const;
    Cell CellOf(Vector3 p) const { return {CellIndex(p.x), CellIndex(p.y), CellIndex(p.z)}; }
    std::uint32_t Bucket(Cell c) const {
        std::uint32_t h = static_cast<std::uint32_t>(c.x) * 73856093u +
                          static_cast<std::uint32_t>(c.y) * 19349663u +
                          static_cast<std::uint32_t>(c.z) * 83492791u;
        // Neighbouring cells differ only in low bits; mix so they spread over the table.
        h ^= h >> 16;
        h *= 0x85ebca6bu;
        h ^= h >> 13;
        return h & _mask;
    }

    float _cellSize = 4.0f;
    float _inverseCellSize = 0.25f;
    std::uint32_t _mask = 0;
    std::vector<Bounds> _bounds;
    std::vector<std::uint32_t> _items;          // every present item
    std::vector<std::uint32_t> _oversized;      // present items kept out of the table
    std::vector<std::uint32_t> _oversizedRank;  // per item: 1 + place in _oversized, or 0
    std::vector<Entry> _scratch;
    std::vector<Entry> _entries;  // grouped by bucket
    std::vector<std::uint32_t> _starts;
    std::vector<std::uint32_t> _fill;
    std::vector<std::uint32_t> _stamps;
    std::uint32_t _stamp = 0;
};

template <class F>
void SpatialGrid::ForEachPair(F&& visit) const {
    const std::size_t buckets = _starts.empty() ? 0 : _starts.size() - 1;
    for (std::size_t b = 0; b < buckets; ++b) {
        const std::uint32_t end = _starts[b + 1];
        for (std::uint32_t p = _starts[b]; p < end; ++p) {
            const Entry& ep = _entries[p];
            const Bounds& bp = _bounds[ep.item];
            for (std::uint32_t q = p + 1; q < end; ++q) {
                const Entry& eq = _entries[q];
                if (!(eq.cell == ep.cell)) continue;
                const Bounds& bq = _bounds[eq.item];
                if (!bp.Intersects(bq)) continue;
                // Report the pair only in the cell holding the low corner of the overlap.
                const Vector3 lo = bp.min(), lq = bq.min();
                const Cell owner =
                    CellOf({std::fmax(lo.x, lq.x), std::fmax(lo.y, lq.y), std::fmax(lo.z, lq.z)});
                if (owner == ep.cell) visit(ep.item, eq.item);
            }
        }
    }
    for (std::size_t k = 0; k < _oversized.size(); ++k) {
        const std::uint32_t big = _oversized[k];
        const Bounds& bb = _bounds[big];
        for (std::uint32_t other : _items) {
            if (other == big) continue;
            // Two oversized items meet once: from the one listed first.
            const std::uint32_t rank = _oversizedRank[other];
            if (rank != 0 && rank - 1 <= k) continue;
            if (bb.Intersects(_bounds[other])) visit(big, other);
        }
    }
}

template <class F>
void SpatialGrid::ForEachIn(const Bounds& area, F&& visit) {
    if (++_stamp == 0) {
        std::fill(_stamps.begin(), _stamps.end(), 0u);
        _stamp = 1;
    }
    auto offer = [&](std::uint32_t item) {
        if (_stamps[item] == _stamp) return;
        _stamps[item] = _stamp;
        if (_bounds[item].Intersects(area)) visit(item);
    };
    for (std::uint32_t big : _oversized) offer(big);
    const Cell lo = CellOf(area.min()), hi = CellOf(area.max());
    const double cells = (double(hi.x) - lo.x + 1) * (double(hi.y) - lo.y + 1) * (double(hi.z) - lo.z + 1);
    if (_starts.empty() || cells > double(_items.size())) {
        for (std::uint32_t item : _items) offer(item);
        return;
    }
    for (std::int32_t x = lo.x; x <= hi.x; ++x)
        for (std::int32_t y = lo.y; y <= hi.y; ++y)
            for (std::int32_t z = lo.z; z <= hi.z; ++z) {
                const Cell c{x, y, z};
                const std::uint32_t b = Bucket(c);
                for (std::uint32_t p = _starts[b]; p < _starts[b + 1]; ++p)
                    if (_entries[p].cell == c) offer(_entries[p].item);
            }
}

}  // namespace engine
