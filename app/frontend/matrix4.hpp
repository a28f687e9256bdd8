#pragma once

#include <glm/mat4x4.hpp>

#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace app::frontend {

// GLM's 4 × 4 matrix: column-major as OpenGL reads it, m[column][row]. The helpers below take
// and give the engine's vectors and quaternions.
using Matrix4 = glm::mat4;

Matrix4 TranslationMatrix(engine::Vector3 t);
Matrix4 ScaleMatrix(engine::Vector3 s);
// Agrees with Quaternion * Vector3: its columns are the rotated axes.
Matrix4 RotationMatrix(engine::Quaternion q);
// Translation × rotation × scale: the world matrix of a transform.
Matrix4 ModelMatrix(engine::Vector3 t, engine::Quaternion r, engine::Vector3 s);

// Applies the matrix to a point (w = 1) and divides by the resulting w.
engine::Vector3 TransformPoint(const Matrix4& m, engine::Vector3 p);
engine::Vector3 TransformDirection(const Matrix4& m, engine::Vector3 d);
// Determinant of the upper-left 3 × 3 block: negative when the matrix mirrors.
float Determinant3(const Matrix4& m);
// Inverse transpose of the upper-left 3 × 3 block, in the columns of a 4 × 4 matrix, for
// normals under non-uniform scale. A singular block gives the identity.
Matrix4 NormalMatrix(const Matrix4& m);
// The matrix's sixteen floats, for glUniformMatrix4fv.
const float* Floats(const Matrix4& m);

}  // namespace app::frontend
