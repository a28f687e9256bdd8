#pragma once

#include <array>

#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace app::frontend {

// A 4 × 4 matrix in column-major order, as OpenGL reads it: element (row r, column c) is
// m[c * 4 + r].
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    static Matrix4 Translation(engine::Vector3 t);
    static Matrix4 Scale(engine::Vector3 s);
    static Matrix4 Rotation(engine::Quaternion q);
    // Translation × rotation × scale: the world matrix of a transform.
    static Matrix4 TRS(engine::Vector3 t, engine::Quaternion r, engine::Vector3 s);

    float& at(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }

    Matrix4 operator*(const Matrix4& o) const;
    // Applies the matrix to a point (w = 1) and divides by the resulting w.
    engine::Vector3 TransformPoint(engine::Vector3 p) const;
    engine::Vector3 TransformDirection(engine::Vector3 d) const;

    // Determinant of the upper-left 3 × 3 block: negative when the matrix mirrors.
    float Determinant3() const;
    // Inverse transpose of the upper-left 3 × 3 block, in the columns of a 4 × 4 matrix, for
    // normals under non-uniform scale. A singular block gives the identity.
    Matrix4 NormalMatrix() const;
};

}  // namespace app::frontend
