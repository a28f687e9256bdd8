#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector3.hpp"
#include "engine/math/vector_int.hpp"

namespace engine {

// How grid axes map onto the object's local axes: XZY puts the grid's y along local z (a
// floor grid), XYZ keeps them as they are (the default, with layers stacking up local y).
enum class GridSwizzle { XYZ, XZY, YXZ, YZX, ZXY, ZYX };

// A rectangular cell layout in its object's local space. Cell (0, 0, 0) starts at the local
// origin; each step along a grid axis moves by that axis's cell size plus gap.
class Grid : public Component {
public:
    Vector3 cellSize = Vector3::one();
    Vector3 cellGap;
    GridSwizzle cellSwizzle = GridSwizzle::XYZ;

    // Local position of the cell's lower corner.
    Vector3 CellToLocal(Vector3Int cell) const;
    // Local position of a fractional cell coordinate.
    Vector3 CellToLocalInterpolated(Vector3 cell) const;
    // Local position of the middle of the cell itself, gaps excluded.
    Vector3 GetCellCenterLocal(Vector3Int cell) const;
    // The cell that contains a local position; an axis of zero pitch maps everything to 0.
    Vector3Int LocalToCell(Vector3 local) const;

    Vector3 CellToWorld(Vector3Int cell) const;
    Vector3 GetCellCenterWorld(Vector3Int cell) const;
    Vector3Int WorldToCell(Vector3 world) const;

    // Step from one cell to the next along each grid axis (cell size plus gap, never negative).
    Vector3 cellPitch() const;

    static Vector3 Swizzle(GridSwizzle swizzle, Vector3 gridSpace);
    static Vector3 InverseSwizzle(GridSwizzle swizzle, Vector3 localSpace);
};

}  // namespace engine
