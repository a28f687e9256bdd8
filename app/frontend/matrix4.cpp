#include "app/frontend/matrix4.hpp"

#include <cmath>

namespace app::frontend {

Matrix4 Matrix4::Translation(engine::Vector3 t) {
    Matrix4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Matrix4 Matrix4::Scale(engine::Vector3 s) {
    Matrix4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

Matrix4 Matrix4::Rotation(engine::Quaternion q) {
    // The columns are the rotated axes, so this agrees with Quaternion * Vector3.
    const engine::Vector3 axes[3] = {q * engine::Vector3::right(), q * engine::Vector3::up(),
                                     q * engine::Vector3::forward()};
    Matrix4 r;
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = axes[c].x;
        r.at(1, c) = axes[c].y;
        r.at(2, c) = axes[c].z;
    }
    return r;
}

Matrix4 Matrix4::TRS(engine::Vector3 t, engine::Quaternion r, engine::Vector3 s) {
    return Translation(t) * Rotation(r) * Scale(s);
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, col);
            r.at(row, col) = sum;
        }
    return r;
}

engine::Vector3 Matrix4::TransformPoint(engine::Vector3 p) const {
    const float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    const float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    const float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    return std::fabs(w) > 1e-12f ? engine::Vector3{x / w, y / w, z / w} : engine::Vector3{x, y, z};
}

engine::Vector3 Matrix4::TransformDirection(engine::Vector3 d) const {
    return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z,
            at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
            at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

float Matrix4::Determinant3() const {
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
           at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

Matrix4 Matrix4::NormalMatrix() const {
    const float det = Determinant3();
    Matrix4 r;
    if (std::fabs(det) < 1e-12f) return r;
    // The inverse transpose is the cofactor matrix over the determinant.
    auto a = [this](int row, int col) { return at(row, col); };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const int r0 = (row + 1) % 3, r1 = (row + 2) % 3;
            const int c0 = (col + 1) % 3, c1 = (col + 2) % 3;
            r.at(row, col) = (a(r0, c0) * a(r1, c1) - a(r0, c1) * a(r1, c0)) / det;
        }
    return r;
}

}  // namespace app::frontend
