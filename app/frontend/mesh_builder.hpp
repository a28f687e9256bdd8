#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector3.hpp"
#include "engine/media/primitive_mesh.hpp"

namespace app::frontend {

struct MeshVertex {
    engine::Vector3 position;
    engine::Vector3 normal;  // unit length, outward
};

// An indexed triangle list in the scene's local space, sized by engine::PrimitiveMeshSize and
// centred on the origin. Every triangle (a, b, c) has Cross(b - a, c - a) along its outward
// normal; see camera_matrices.hpp for what that means on screen.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

// `segments` around round shapes (at least 3), `stacks` from pole to pole of a sphere (at least
// 2); a capsule's caps take half the stacks each (at least 1). None gives an empty mesh.
MeshData BuildMesh(engine::PrimitiveMesh kind, int segments = 24, int stacks = 16);

}  // namespace app::frontend
