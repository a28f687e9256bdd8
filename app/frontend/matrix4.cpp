/*
 * Builds transform matrices with GLM from the engine's vectors and quaternions, and applies them
 * to points, directions and normals.
 */
#include "app/frontend/matrix4.hpp"

#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

namespace app::frontend {
namespace {

glm::vec3 ToGlm(engine::Vector3 v) {
    return {v.x, v.y, v.z};
}

}  // namespace

Matrix4 TranslationMatrix(engine::Vector3 t) {
    return glm::translate(Matrix4(1.0f), ToGlm(t));
}

Matrix4 ScaleMatrix(engine::Vector3 s) {
    return glm::scale(Matrix4(1.0f), ToGlm(s));
}

Matrix4 RotationMatrix(engine::Quaternion q) {
    // GLM's quaternion constructor takes w first.
    return glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
}

Matrix4 ModelMatrix(engine::Vector3 t, engine::Quaternion r, engine::Vector3 s) {
    // The rightmost factor acts first: scale, then rotate, then translate. Another order would
    // scale or turn the translation too.
    return TranslationMatrix(t) * RotationMatrix(r) * ScaleMatrix(s);
}

engine::Vector3 TransformPoint(const Matrix4& m, engine::Vector3 p) {
    const glm::vec4 h = m * glm::vec4(ToGlm(p), 1.0f);
    // With w near zero the division would blow up, so the point comes back undivided.
    return std::fabs(h.w) > 1e-12f ? engine::Vector3{h.x / h.w, h.y / h.w, h.z / h.w}
                                   : engine::Vector3{h.x, h.y, h.z};
}

engine::Vector3 TransformDirection(const Matrix4& m, engine::Vector3 d) {
    // The 3 × 3 block leaves out the translation, which must not shift a direction.
    const glm::vec3 v = glm::mat3(m) * ToGlm(d);
    return {v.x, v.y, v.z};
}

float Determinant3(const Matrix4& m) {
    return glm::determinant(glm::mat3(m));
}

Matrix4 NormalMatrix(const Matrix4& m) {
    if (std::fabs(Determinant3(m)) < 1e-12f) return Matrix4(1.0f);
    // Lengths change: a scale of 2 along x halves a normal's x, so normals need normalizing
    // afterwards.
    return Matrix4(glm::inverseTranspose(glm::mat3(m)));
}

const float* Floats(const Matrix4& m) {
    return glm::value_ptr(m);
}

}  // namespace app::frontend
