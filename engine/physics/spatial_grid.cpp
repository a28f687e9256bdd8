#include "engine/physics/spatial_grid.hpp"

namespace engine {

std::int32_t SpatialGrid::CellIndex(float v) const {
    // Far-off or broken coordinates land in the edge cells rather than overflowing.
    const float c = std::floor(v * _inverseCellSize);
    if (!(c > -1e9f)) return -1000000000;
    if (c > 1e9f) return 1000000000;
    return static_cast<std::int32_t>(c);
}

void SpatialGrid::Build(const std::vector<Bounds>& bounds, const std::vector<std::uint8_t>& present) {
    _bounds = bounds;
    _items.clear();
    _oversized.clear();
    _scratch.clear();
    if (_stamps.size() < bounds.size()) _stamps.resize(bounds.size(), 0u);
    _oversizedRank.assign(bounds.size(), 0u);
    for (std::uint32_t i = 0; i < bounds.size(); ++i) {
        if (!present[i]) continue;
        _items.push_back(i);
        const Cell lo = CellOf(bounds[i].min()), hi = CellOf(bounds[i].max());
        const double cells =
            (double(hi.x) - lo.x + 1) * (double(hi.y) - lo.y + 1) * (double(hi.z) - lo.z + 1);
        if (cells > kMaxCellsPerItem) {
            _oversized.push_back(i);
            _oversizedRank[i] = static_cast<std::uint32_t>(_oversized.size());
            continue;
        }
        for (std::int32_t x = lo.x; x <= hi.x; ++x)
            for (std::int32_t y = lo.y; y <= hi.y; ++y)
                for (std::int32_t z = lo.z; z <= hi.z; ++z) _scratch.push_back({{x, y, z}, i});
    }
    std::uint32_t size = 64;
    while (size < 2 * _scratch.size()) size *= 2;
    _mask = size - 1;
    // Counting sort by bucket.
    _starts.assign(size + 1, 0u);
    for (const Entry& e : _scratch) ++_starts[Bucket(e.cell) + 1];
    for (std::uint32_t b = 0; b < size; ++b) _starts[b + 1] += _starts[b];
    _entries.resize(_scratch.size());
    _fill.assign(_starts.begin(), _starts.end() - 1);
    for (const Entry& e : _scratch) _entries[_fill[Bucket(e.cell)]++] = e;
}

}  // namespace engine
