/*
 * Converts between cell indices, positions in the object's local space and world positions. Going
 * out, a cell is scaled by the pitch, swizzled into local axes and then transformed to world;
 * coming back undoes those steps in reverse order. The two swizzle tables must stay exact
 * inverses, or a position would land in the wrong cell.
 */
#include "engine/media/grid.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"

namespace engine {

namespace {

// Zero marks a collapsed axis, which a non-finite or non-positive sum also becomes: size 1 with
// gap -1 gives 0.
float PitchOf(float size, float gap) {
    const float pitch = size + gap;
    return std::isfinite(pitch) && pitch > 0.0f ? pitch : 0.0f;
}

// Cell index of a coordinate, safe for any float: out-of-range values saturate instead of
// overflowing the integer conversion.
int CellIndex(float coordinate, float pitch) {
    // Rejects zero pitch before the division, and NaN or infinity before the integer conversion.
    if (pitch <= 0.0f || !std::isfinite(coordinate)) return 0;
    // Floor rather than truncation, so that -0.5 at pitch 1 falls in cell -1 instead of sharing
    // cell 0.
    const double index = std::floor(static_cast<double>(coordinate) / static_cast<double>(pitch));
    constexpr double lo = -2147483648.0, hi = 2147483647.0;
    return static_cast<int>(std::clamp(index, lo, hi));
}

}  // namespace

Vector3 Grid::cellPitch() const {
    return {PitchOf(cellSize.x, cellGap.x), PitchOf(cellSize.y, cellGap.y), PitchOf(cellSize.z, cellGap.z)};
}

Vector3 Grid::Swizzle(GridSwizzle swizzle, Vector3 v) {
    // Each letter names the grid axis that feeds local x, y and z in turn: YZX turns (1, 2, 3)
    // into (2, 3, 1).
    switch (swizzle) {
        case GridSwizzle::XYZ:
            return v;
        case GridSwizzle::XZY:
            return {v.x, v.z, v.y};
        case GridSwizzle::YXZ:
            return {v.y, v.x, v.z};
        case GridSwizzle::YZX:
            return {v.y, v.z, v.x};
        case GridSwizzle::ZXY:
            return {v.z, v.x, v.y};
        case GridSwizzle::ZYX:
            return {v.z, v.y, v.x};
    }
    // Reached by a value outside the enumerators, which leaves the vector as it is.
    return v;
}

Vector3 Grid::InverseSwizzle(GridSwizzle swizzle, Vector3 v) {
    switch (swizzle) {
        case GridSwizzle::XYZ:
            return v;
        case GridSwizzle::XZY:
            return {v.x, v.z, v.y};
        case GridSwizzle::YXZ:
            return {v.y, v.x, v.z};
        // YZX and ZXY are rotations of the axes, so each one's inverse is the other's forward
        // mapping. The remaining cases undo themselves and match Swizzle.
        case GridSwizzle::YZX:
            return {v.z, v.x, v.y};
        case GridSwizzle::ZXY:
            return {v.y, v.z, v.x};
        case GridSwizzle::ZYX:
            return {v.z, v.y, v.x};
    }
    return v;
}

Vector3 Grid::CellToLocalInterpolated(Vector3 cell) const {
    return Swizzle(cellSwizzle, Vector3::Scale(cell, cellPitch()));
}

Vector3 Grid::CellToLocal(Vector3Int cell) const {
    return CellToLocalInterpolated(
        {static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z)});
}

Vector3 Grid::GetCellCenterLocal(Vector3Int cell) const {
    // Uses the size without the gap: with size 1 and gap 0.5, cell 2 starts at 3 and its centre is
    // 3.5. Negative sizes count as zero.
    const Vector3 half{std::max(cellSize.x, 0.0f) * 0.5f, std::max(cellSize.y, 0.0f) * 0.5f,
                       std::max(cellSize.z, 0.0f) * 0.5f};
    return CellToLocal(cell) + Swizzle(cellSwizzle, half);
}

Vector3Int Grid::LocalToCell(Vector3 local) const {
    // Unswizzled first because the pitch is measured along grid axes. A position inside a gap
    // belongs to the cell before it: at size 1 and gap 0.5, 2.8 / 1.5 floors to cell 1.
    const Vector3 g = InverseSwizzle(cellSwizzle, local);
    const Vector3 pitch = cellPitch();
    return {CellIndex(g.x, pitch.x), CellIndex(g.y, pitch.y), CellIndex(g.z, pitch.z)};
}

Vector3 Grid::CellToWorld(Vector3Int cell) const {
    return transform().TransformPoint(CellToLocal(cell));
}

Vector3 Grid::GetCellCenterWorld(Vector3Int cell) const {
    return transform().TransformPoint(GetCellCenterLocal(cell));
}

Vector3Int Grid::WorldToCell(Vector3 world) const {
    return LocalToCell(transform().InverseTransformPoint(world));
}

}  // namespace engine
