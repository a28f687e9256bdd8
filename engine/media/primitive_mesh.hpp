#pragma once

#include "engine/math/vector3.hpp"

namespace engine {

// The built-in shapes a renderer can draw, sized like the engines' primitives.
enum class PrimitiveMesh { Box, Sphere, Cylinder, Capsule, Plane, Quad, None };

// Local size of the unit mesh, centred on the origin: a 1 m cube and sphere, 2 m tall
// cylinder and capsule, a 10 m plane lying in XZ and a 1 m quad standing in XY.
constexpr Vector3 PrimitiveMeshSize(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Box:
        case PrimitiveMesh::Sphere:
            return {1, 1, 1};
        case PrimitiveMesh::Cylinder:
        case PrimitiveMesh::Capsule:
            return {1, 2, 1};
        case PrimitiveMesh::Plane:
            return {10, 0, 10};
        case PrimitiveMesh::Quad:
            return {1, 1, 0};
        case PrimitiveMesh::None:
            break;
    }
    return {0, 0, 0};
}

}  // namespace engine
