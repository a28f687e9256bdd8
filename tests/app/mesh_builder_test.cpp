/*
 * Builds each primitive at a coarse resolution and checks the mesh itself: counts, winding,
 * normals and size. The tests share the table of expected counts and go through Build, so the
 * numbers in the table hold only for the segments and stacks fixed there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/frontend/mesh_builder.hpp"

using app::frontend::BuildMesh;
using app::frontend::MeshData;
using engine::PrimitiveMesh;
using engine::Vector3;

namespace {

struct Case {
    PrimitiveMesh kind;
    const char* label;
    size_t vertices, indices;
};

// 8 segments around, 4 stacks pole to pole (2 per capsule cap).
const Case kCases[] = {
    {PrimitiveMesh::Box, "box", 24, 36},
    {PrimitiveMesh::Sphere, "sphere", 9 * 5, 6 * 8 * 3},
    {PrimitiveMesh::Cylinder, "cylinder", 4 * 8 + 6, 12 * 8},
    {PrimitiveMesh::Capsule, "capsule", 9 * 6, 12 * 8 * 2},
    {PrimitiveMesh::Plane, "plane", 4, 6},
    {PrimitiveMesh::Quad, "quad", 4, 6},
};

// Eight segments put vertices on both the x and z axes, so the round shapes reach their full width
// in the extents test. Changing either number changes the expected counts too.
MeshData Build(PrimitiveMesh kind) {
    return BuildMesh(kind, 8, 4);
}

// A ring has 9 vertices for 8 segments, as the seam is doubled. The sphere has 5 rings, and its 4
// bands would need 4 * 8 * 6 = 192 indices, but the two at the poles use one triangle per segment
// instead of two, leaving 144. The capsule has one more ring and band, for its straight part.
TEST(MeshBuilder, CountsOfVerticesAndIndices) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        const MeshData mesh = Build(c.kind);
        EXPECT_EQ(mesh.vertices.size(), c.vertices);
        EXPECT_EQ(mesh.indices.size(), c.indices);
        for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
    }
    EXPECT_TRUE(BuildMesh(PrimitiveMesh::None).vertices.empty());
}

TEST(MeshBuilder, TrianglesTurnAroundTheirOutwardNormals) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        const MeshData mesh = Build(c.kind);
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            const auto& a = mesh.vertices[mesh.indices[t]];
            const auto& b = mesh.vertices[mesh.indices[t + 1]];
            const auto& d = mesh.vertices[mesh.indices[t + 2]];
            const Vector3 face = Vector3::Cross(b.position - a.position, d.position - a.position);
            // A triangle without area has no direction to compare, so it must fail here before it
            // is normalised.
            ASSERT_GT(face.magnitude(), 1e-6f) << "degenerate triangle " << t / 3;
            const Vector3 normal = a.normal + b.normal + d.normal;
            // The corners' normals are summed because on a curved shape none of them matches the
            // flat face exactly. Above 0.5 means within 60 degrees, while a triangle wound the
            // wrong way would come out negative.
            ASSERT_GT(Vector3::Dot(face.normalized(), normal.normalized()), 0.5f) << "triangle " << t / 3;
        }
    }
}

TEST(MeshBuilder, NormalsAreUnitAndPointAwayFromTheShapesAxis) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        for (const auto& v : Build(c.kind).vertices) {
            // A vertex at the centre has no outward direction, so it is left out.
            ASSERT_NEAR(v.normal.magnitude(), 1.0f, 1e-5f);
            // Points on the surface of these convex shapes face away from the centre.
            if (v.position.sqrMagnitude() > 1e-8f) {
                ASSERT_GE(Vector3::Dot(v.normal, v.position), -1e-6f);
            }
        }
    }
    for (const auto& v : Build(PrimitiveMesh::Sphere).vertices) {
        EXPECT_NEAR(v.position.magnitude(), 0.5f, 1e-5f);
        // On a sphere about the origin the normal is the position's own direction, which is
        // stricter than merely facing outwards.
        EXPECT_NEAR(Vector3::Distance(v.normal, v.position.normalized()), 0.0f, 1e-5f);
    }
    for (const auto& v : Build(PrimitiveMesh::Plane).vertices) {
        EXPECT_EQ(v.normal, Vector3::up());
    }
    for (const auto& v : Build(PrimitiveMesh::Quad).vertices) {
        EXPECT_EQ(v.normal, Vector3::back());
    }
}

TEST(MeshBuilder, ExtentsMatchTheEnginesPrimitiveSizes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        // Starts inside out so that the first vertex replaces both corners.
        Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const auto& v : Build(c.kind).vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
        const Vector3 size = engine::PrimitiveMeshSize(c.kind);
        EXPECT_NEAR(hi.x - lo.x, size.x, 1e-5f);
        EXPECT_NEAR(hi.y - lo.y, size.y, 1e-5f);
        EXPECT_NEAR(hi.z - lo.z, size.z, 1e-5f);
        // The two ends add up to zero only when they lie equally far from the origin.
        EXPECT_NEAR(hi.x + lo.x, 0.0f, 1e-5f);  // centred
        EXPECT_NEAR(hi.y + lo.y, 0.0f, 1e-5f);
        EXPECT_NEAR(hi.z + lo.z, 0.0f, 1e-5f);
    }
}

}  // namespace
