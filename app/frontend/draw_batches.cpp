/*
 * Groups a frame's draw items into instanced runs, drops spheres outside the view and builds the
 * blob shadows. Both batching functions sort the caller's vector in place and then hand it to
 * Runs. The batches hold indices into that sorted vector, so it must not be reordered or resized
 * until they are drawn.
 */
#include "app/frontend/draw_batches.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace app::frontend {
namespace {

bool SameKind(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.mirrored == b.mirrored;
}

std::vector<DrawBatch> Runs(const std::vector<DrawItem>& items) {
    std::vector<DrawBatch> batches;
    for (size_t i = 0; i < items.size(); ++i) {
        // The run's first item stands for all of it, since only equal kinds are ever added. Meshes
        // 2, 2, 5, 2 of one winding give runs of 2, 1 and 1: equal items that are not neighbours
        // stay apart.
        if (!batches.empty() && SameKind(items[batches.back().first], items[i])) {
            ++batches.back().count;
            continue;
        }
        batches.push_back({items[i].mesh, items[i].mirrored, i, 1});
    }
    return batches;
}

}  // namespace

std::vector<DrawBatch> BatchOpaque(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.mesh != b.mesh ? a.mesh < b.mesh : a.mirrored < b.mirrored;
    });
    return Runs(items);
}

std::vector<DrawBatch> BatchBlended(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    return Runs(items);
}

bool OutsideView(const Matrix4& m, engine::Vector3 c, float radius) {
    // Matrix4 is indexed column first, so a row is gathered across the four columns.
    auto row = [&](int r) { return std::array<float, 4>{m[0][r], m[1][r], m[2][r], m[3][r]}; };
    const std::array<float, 4> x = row(0), y = row(1), z = row(2), w = row(3);
    // The six clip planes are w + x, w - x, w + y, w - y, w + z, w - z (Gribb and Hartmann).
    for (int axis = 0; axis < 3; ++axis) {
        const std::array<float, 4>& a = axis == 0 ? x : axis == 1 ? y : z;
        for (const float sign : {1.0f, -1.0f}) {
            const float px = w[0] + sign * a[0], py = w[1] + sign * a[1], pz = w[2] + sign * a[2],
                        pw = w[3] + sign * a[3];
            const float length = std::sqrt(px * px + py * py + pz * pz);
            // A plane without a normal has no direction to measure along, and dividing by its
            // length would spoil the test.
            if (length <= 0) continue;
            // Being wholly behind one plane is enough to reject. A sphere off a corner may pass
            // all six and still be drawn, which costs time but loses nothing.
            if ((px * c.x + py * c.y + pz * c.z + pw) / length < -radius) return true;
        }
    }
    return false;
}

std::optional<BlobShadow> BlobShadowFor(engine::PrimitiveMesh mesh, engine::Vector3 worldMin,
                                        engine::Vector3 worldMax, float groundY) {
    if (mesh == engine::PrimitiveMesh::Plane || mesh == engine::PrimitiveMesh::Quad ||
        mesh == engine::PrimitiveMesh::None)
        return std::nullopt;
    const engine::Vector3 size = worldMax - worldMin;
    constexpr float kFlat = 0.12f;  // pads, beds and outlines lying on the ground cast nothing
    constexpr float kWide = 5.0f;   // walls and floors: a blob would be a dark slab
    const float lift = std::max(0.0f, worldMin.y - groundY);
    // Thinness counts only near the ground: a 0.05 thick item lifted by 1 still casts a shadow.
    if ((size.y < kFlat && lift < 0.2f) || size.x > kWide || size.z > kWide) return std::nullopt;
    BlobShadow shadow;
    shadow.centre = {(worldMin.x + worldMax.x) / 2, groundY + 0.015f, (worldMin.z + worldMax.z) / 2};
    // A little wider than the object, and wider still the higher it floats, like a soft light.
    const float spread = 0.6f + 0.05f * std::min(lift, 4.0f);
    shadow.radiusX = std::max(0.15f, size.x * spread);
    shadow.radiusZ = std::max(0.15f, size.z * spread);
    // An object 1 wide lifted by 2 gets spread 0.7, radius 0.7 and alpha 0.45 * 0.6 = 0.27. From a
    // lift of 3.5 the alpha stays at 0.135.
    shadow.alpha = 0.45f * std::clamp(1.0f - lift / 5.0f, 0.3f, 1.0f);
    return shadow;
}

std::vector<BlobShadow> MergeShadows(const std::vector<BlobShadow>& shadows, float cell) {
    std::map<std::pair<long, long>, size_t> byCell;
    std::vector<BlobShadow> merged;
    for (const BlobShadow& s : shadows) {
        // Cells are centred on multiples of the cell size, which must not be zero. With 0.5,
        // centres at 0.2 and 0.3 round to cells 0 and 1 and stay separate.
        const std::pair<long, long> key{std::lround(s.centre.x / cell), std::lround(s.centre.z / cell)};
        // The stored value is the index the shadow will get if it is pushed next, so it must be
        // read before the push.
        const auto [it, fresh] = byCell.try_emplace(key, merged.size());
        if (fresh) {
            merged.push_back(s);
            continue;
        }
        // The first shadow of a cell keeps its centre; later ones can only widen or darken it.
        BlobShadow& kept = merged[it->second];
        kept.radiusX = std::max(kept.radiusX, s.radiusX);
        kept.radiusZ = std::max(kept.radiusZ, s.radiusZ);
        kept.alpha = std::max(kept.alpha, s.alpha);
    }
    return merged;
}

}  // namespace app::frontend
