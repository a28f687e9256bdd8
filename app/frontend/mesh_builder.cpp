/*
 * Generates the vertices and triangle indices of the primitive shapes. BuildMesh clamps the detail
 * and picks a builder; flat faces go through AddQuad, while sphere and capsule are lists of rings
 * that AddRings stitches together. The builders append to the mesh they are given, so indices are
 * counted from the vertices already there.
 */
#include "app/frontend/mesh_builder.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app::frontend {
namespace {

using engine::Vector3;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRadius = 0.5f;

uint32_t Count(const MeshData& mesh) {
    return static_cast<uint32_t>(mesh.vertices.size());
}

// A rectangle centred on `centre` spanning ±u and ±v; Cross(u, v) points along `normal`.
void AddQuad(MeshData& mesh, Vector3 centre, Vector3 u, Vector3 v, Vector3 normal) {
    const uint32_t base = Count(mesh);
    mesh.vertices.push_back({centre - u - v, normal});
    mesh.vertices.push_back({centre + u - v, normal});
    mesh.vertices.push_back({centre + u + v, normal});
    mesh.vertices.push_back({centre - u + v, normal});
    // Both triangles wind the same way: corners 0, 1, 2 have edges 2u and 2u + 2v, whose cross
    // product is 4 Cross(u, v), along the normal. Swapping u and v would turn the face inside out.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
}

// Each face gets its own four corners, 24 vertices in all, because a shared corner could hold only
// one normal and the edges would shade as if rounded.
void AddBox(MeshData& mesh) {
    const Vector3 x = Vector3::right() * kRadius, y = Vector3::up() * kRadius,
                  z = Vector3::forward() * kRadius;
    AddQuad(mesh, x, y, z, Vector3::right());
    AddQuad(mesh, -x, z, y, Vector3::left());
    AddQuad(mesh, y, z, x, Vector3::up());
    AddQuad(mesh, -y, x, z, Vector3::down());
    AddQuad(mesh, z, x, y, Vector3::forward());
    AddQuad(mesh, -z, y, x, Vector3::back());
}

struct Ring {
    float polar;    // from +y, radians
    float yOffset;  // where the ring's sphere centre sits
};

// Rings of a round body from the top pole down, stitched into bands. Bands that close on a
// pole skip their degenerate half.
void AddRings(MeshData& mesh, const std::vector<Ring>& rings, int segments) {
    const uint32_t base = Count(mesh);
    // One vertex more than there are segments: the last repeats the first one's place, so the
    // stitching below needs no wrap back to the start of the row.
    const uint32_t row = static_cast<uint32_t>(segments) + 1;
    for (const Ring& ring : rings) {
        for (int j = 0; j <= segments; ++j) {
            const float azimuth = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const Vector3 n{std::sin(ring.polar) * std::cos(azimuth), std::cos(ring.polar),
                            std::sin(ring.polar) * std::sin(azimuth)};
            // The offset moves only the position; the normal stays that of the sphere around the
            // ring's own centre.
            mesh.vertices.push_back({n * kRadius + Vector3{0, ring.yOffset, 0}, n.normalized()});
        }
    }
    const uint32_t last = static_cast<uint32_t>(rings.size()) - 1;
    for (uint32_t i = 0; i < last; ++i) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            // Corners of one cell: a and d on the upper ring, b and c below them on the next ring.
            const uint32_t a = base + i * row + j, d = a + 1;
            const uint32_t b = a + row, c = b + 1;
            // In the first band a and d coincide at the top pole, so this triangle would have no
            // area.
            if (i != 0) mesh.indices.insert(mesh.indices.end(), {a, d, b});
            // In the last band b and c coincide at the bottom pole, so here the other half drops
            // out.
            if (i + 1 != last) mesh.indices.insert(mesh.indices.end(), {d, c, b});
        }
    }
}

void AddSphere(MeshData& mesh, int segments, int stacks) {
    std::vector<Ring> rings;
    for (int i = 0; i <= stacks; ++i)
        rings.push_back({kPi * static_cast<float>(i) / static_cast<float>(stacks), 0});
    AddRings(mesh, rings, segments);
}

// Two half spheres, pushed apart by the shaft. Both have a ring at the equator, one at +shaft and
// one at -shaft, and the band AddRings stitches between those two is the straight wall. With 16
// stacks each half has 9 rings.
void AddCapsule(MeshData& mesh, int segments, int stacks) {
    const int half = std::max(1, stacks / 2);
    // Half the height less the cap's radius, so that the poles land exactly at half the height.
    const float shaft = PrimitiveMeshSize(engine::PrimitiveMesh::Capsule).y / 2 - kRadius;
    std::vector<Ring> rings;
    for (int i = 0; i <= half; ++i)
        rings.push_back({kPi / 2 * static_cast<float>(i) / static_cast<float>(half), shaft});
    for (int i = 0; i <= half; ++i)
        rings.push_back({kPi / 2 + kPi / 2 * static_cast<float>(i) / static_cast<float>(half), -shaft});
    AddRings(mesh, rings, segments);
}

void AddCylinder(MeshData& mesh, int segments) {
    const float h = PrimitiveMeshSize(engine::PrimitiveMesh::Cylinder).y / 2;
    auto rim = [segments](int j) {
        const float azimuth = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
        return Vector3{std::cos(azimuth), 0, std::sin(azimuth)};
    };
    // Bottom and top vertices alternate along the wall, so column j starts at side + 2 * j.
    const uint32_t side = Count(mesh);
    for (int j = 0; j <= segments; ++j) {
        const Vector3 n = rim(j);
        mesh.vertices.push_back({n * kRadius + Vector3{0, -h, 0}, n});
        mesh.vertices.push_back({n * kRadius + Vector3{0, h, 0}, n});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
        const uint32_t bottom = side + 2 * j, top = bottom + 1, nextBottom = bottom + 2, nextTop = bottom + 3;
        mesh.indices.insert(mesh.indices.end(), {bottom, top, nextTop, bottom, nextTop, nextBottom});
    }
    // The caps repeat the rim's vertices, since the wall's normals point sideways and the caps' up
    // or down.
    for (float y : {h, -h}) {
        const Vector3 n{0, y > 0 ? 1.0f : -1.0f, 0};
        const uint32_t centre = Count(mesh);
        mesh.vertices.push_back({{0, y, 0}, n});
        for (int j = 0; j <= segments; ++j) mesh.vertices.push_back({rim(j) * kRadius + Vector3{0, y, 0}, n});
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            const uint32_t r = centre + 1 + j, next = r + 1;
            // Azimuth runs from +x towards +z, and Cross(z, x) is +y, so the top cap takes the
            // next rim vertex first and the bottom cap the reverse.
            if (y > 0)
                mesh.indices.insert(mesh.indices.end(), {centre, next, r});
            else
                mesh.indices.insert(mesh.indices.end(), {centre, r, next});
        }
    }
}

}  // namespace

MeshData BuildMesh(engine::PrimitiveMesh kind, int segments, int stacks) {
    segments = std::max(3, segments);
    // A single stack would leave AddRings one band touching both poles, where both halves of each
    // cell are skipped and no triangle remains.
    stacks = std::max(2, stacks);
    MeshData mesh;
    switch (kind) {
        case engine::PrimitiveMesh::Box:
            AddBox(mesh);
            break;
        case engine::PrimitiveMesh::Sphere:
            AddSphere(mesh, segments, stacks);
            break;
        case engine::PrimitiveMesh::Cylinder:
            AddCylinder(mesh, segments);
            break;
        case engine::PrimitiveMesh::Capsule:
            AddCapsule(mesh, segments, stacks);
            break;
        case engine::PrimitiveMesh::Plane: {
            const Vector3 half = PrimitiveMeshSize(kind) / 2;
            // Forward comes before right because their cross product, in that order, points up.
            AddQuad(mesh, {}, Vector3::forward() * half.z, Vector3::right() * half.x, Vector3::up());
            break;
        }
        case engine::PrimitiveMesh::Quad: {
            // Faces -z, towards a camera that looks along +z at it.
            const Vector3 half = PrimitiveMeshSize(kind) / 2;
            AddQuad(mesh, {}, Vector3::up() * half.y, Vector3::right() * half.x, Vector3::back());
            break;
        }
        case engine::PrimitiveMesh::None:
            break;
    }
    return mesh;
}

}  // namespace app::frontend
