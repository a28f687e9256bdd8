#include "app/frontend/stack_bundles.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <unordered_map>

namespace app::frontend {
namespace {

// Pieces a column shares lie at the same place up to rounding of the layout.
constexpr float kSamePlace = 0.001f;

long Snap(float v) {
    return std::lround(v / kSamePlace);
}

// `column` holds one column's pieces from the bottom up.
void BundleColumn(const std::vector<StackPiece>& pieces, std::span<const size_t> column, size_t minLayers,
                  size_t keepOnTop, std::vector<StackDraw>& draws) {
    // A gap splits the column: a bundle must not fill it.
    size_t start = 0;
    for (size_t i = 1; i <= column.size(); ++i) {
        const bool ends = i == column.size() || [&] {
            const StackPiece& below = pieces[column[i - 1]];
            const StackPiece& above = pieces[column[i]];
            return above.local.y - below.local.y > 1.5f * std::max(below.height, above.height);
        }();
        if (!ends) continue;
        const size_t layers = i - start;
        if (layers >= minLayers && layers > keepOnTop) {
            const size_t last = i - keepOnTop - 1;  // the highest piece the bundle covers
            draws[column[start]] = {StackDraw::Kind::Bundle, column[last]};
            for (size_t k = start + 1; k <= last; ++k) draws[column[k]] = {StackDraw::Kind::Covered, 0};
        }
        start = i;
    }
}

}  // namespace

std::vector<StackDraw> BundleStacks(const std::vector<StackPiece>& pieces, size_t minLayers,
                                    size_t keepOnTop) {
    std::vector<StackDraw> draws(pieces.size());
    // Runs every frame over every piece, so no sort of them all: a pile's columns are few, and
    // their pieces mostly come bottom first already.
    struct ColumnKey {
        size_t stack;
        long x, z;
        bool operator==(const ColumnKey&) const = default;
    };
    struct ColumnHash {
        size_t operator()(const ColumnKey& k) const {
            size_t h = std::hash<size_t>{}(k.stack);
            h = h * 1000003u ^ std::hash<long>{}(k.x);
            return h * 1000003u ^ std::hash<long>{}(k.z);
        }
    };
    std::unordered_map<ColumnKey, size_t, ColumnHash> columnOf;
    std::vector<std::vector<size_t>> columns;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // A piece lost to a bad number stays on its own.
        const engine::Vector3 at = pieces[i].local;
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) continue;
        const auto [it, fresh] =
            columnOf.try_emplace({pieces[i].stack, Snap(at.x), Snap(at.z)}, columns.size());
        if (fresh) columns.emplace_back();
        columns[it->second].push_back(i);
    }
    auto lower = [&](size_t a, size_t b) { return pieces[a].local.y < pieces[b].local.y; };
    for (std::vector<size_t>& column : columns) {
        if (column.size() < minLayers) continue;
        if (!std::is_sorted(column.begin(), column.end(), lower))
            std::stable_sort(column.begin(), column.end(), lower);
        BundleColumn(pieces, column, minLayers, keepOnTop, draws);
    }
    return draws;
}

Matrix4 BundleMatrix(const Matrix4& foot, engine::Vector3 topCentre, float meshHeight) {
    const engine::Vector3 footCentre{foot[3][0], foot[3][1], foot[3][2]};
    const engine::Vector3 up{foot[1][0], foot[1][1], foot[1][2]};
    const float height = up.magnitude() * meshHeight;
    if (height <= 0) return foot;
    const float reach = (topCentre - footCentre).magnitude();
    const engine::Vector3 middle = (footCentre + topCentre) * 0.5f;
    return TranslationMatrix(middle - footCentre) * foot * ScaleMatrix({1, (reach + height) / height, 1});
}

}  // namespace app::frontend
