/*
 * Covers the decisions made before drawing: which items share a call, which are outside the view,
 * and which get a blob shadow. Batching reorders the item list in place and returns ranges into
 * it, so batches and items have to be used together. Opaque items may be regrouped freely, while
 * blended ones must stay sorted from far to near. Shadows are first derived from bounds and then
 * merged where they coincide.
 */
#include <gtest/gtest.h>

#include "app/frontend/camera_matrices.hpp"
#include "app/frontend/draw_batches.hpp"

using namespace app::frontend;
using engine::PrimitiveMesh;
using engine::Vector3;

namespace {

DrawItem Item(int mesh, bool mirrored = false, float depth = 0) {
    DrawItem item;
    item.mesh = mesh;
    item.mirrored = mirrored;
    item.depth = depth;
    item.instance.color = {depth, 0, 0, 1};
    return item;
}

TEST(DrawBatches, OpaqueItemsOfOneMeshAndWindingShareOneCall) {
    // A pile of notes between other things: 4,000 boxes must not cost 4,000 calls.
    std::vector<DrawItem> items{Item(0), Item(1)};
    for (int i = 0; i < 4000; ++i) items.push_back(Item(0));
    items.push_back(Item(0, true));
    items.push_back(Item(2));
    items.push_back(Item(1));
    // Four groups remain: mesh 0 with 4001 items, mesh 0 mirrored with 1, mesh 1 with 2 and mesh 2
    // with 1. Mirrored items need a batch of their own because their winding is reversed.
    const std::vector<DrawBatch> batches = BatchOpaque(items);
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].mesh, 0);
    EXPECT_EQ(batches[0].count, 4001u);
    EXPECT_TRUE(batches[1].mirrored);
    EXPECT_EQ(batches[2].mesh, 1);
    EXPECT_EQ(batches[2].count, 2u);
    size_t covered = 0;
    for (const DrawBatch& b : batches) {
        // Each batch starts where the one before it ended, so no item is skipped or drawn twice.
        EXPECT_EQ(b.first, covered);
        for (size_t i = b.first; i < b.first + b.count; ++i) {
            EXPECT_EQ(items[i].mesh, b.mesh);
            EXPECT_EQ(items[i].mirrored, b.mirrored);
        }
        covered += b.count;
    }
    EXPECT_EQ(covered, items.size());
}

TEST(DrawBatches, BlendedItemsKeepFarToNearOrder) {
    std::vector<DrawItem> items{Item(0, false, 1), Item(0, false, 9), Item(1, false, 5), Item(0, false, 7)};
    // Sorted depths are 9, 7, 5, 1. The item at 1 has the same mesh as the first two but cannot
    // join them, since it would then be drawn before the item at 5.
    const std::vector<DrawBatch> batches = BatchBlended(items);
    for (size_t i = 1; i < items.size(); ++i) EXPECT_GE(items[i - 1].depth, items[i].depth);
    // 9 and 7 are neighbours of one mesh; 5 comes between 7 and 1.
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].count, 2u);
    EXPECT_EQ(batches[1].mesh, 1);
}

TEST(DrawBatches, OnlyWhatTheCameraCanSeeIsDrawn) {
    // The level camera: above and behind the player, looking down at it.
    engine::CameraPose pose{{0, 11, -8}, engine::Quaternion::LookRotation(Vector3{0, -11, 8}), 60.0f};
    const auto vp = MakeCameraMatrices(pose, 16.0f / 9.0f).viewProjection;
    struct Case {
        const char* label;
        Vector3 centre;
        float radius;
        bool outside;
    };
    // The straddling sphere has its centre just outside: at its depth of about 13.6 the half width
    // is about 13.96, and the centre is at x = 14. The radius of 6 reaches back into view, so
    // testing the centre alone would make it vanish too early.
    const Case cases[] = {
        {"the player", {0, 1, 0}, 1, false},
        {"behind the camera", {0, 11, -20}, 1, true},
        {"far to the side", {60, 0, 0}, 1, true},
        {"beyond the far plane", {0, 0, 900}, 1, true},
        {"straddling the screen's edge", {14, 0, 0}, 6, false},
    };
    for (const Case& c : cases) EXPECT_EQ(OutsideView(vp, c.centre, c.radius), c.outside) << c.label;
}

TEST(BlobShadows, UnderThingsThatStandOrFloatNotUnderFloorsAndWalls) {
    struct Case {
        const char* label;
        PrimitiveMesh mesh;
        Vector3 min, max;
        bool casts;
    };
    // Thickness alone does not decide: the compass is 0.06 thick and casts because it floats,
    // while the pad is 0.05 thick, lies on the ground and does not.
    const Case cases[] = {
        {"a stack on the ground", PrimitiveMesh::Box, {-0.3f, 0, -0.3f}, {0.3f, 0.9f, 0.3f}, true},
        {"the flat compass above the player",
         PrimitiveMesh::Box,
         {-0.2f, 2.37f, 0},
         {0.2f, 2.43f, 0.8f},
         true},
        {"the ground", PrimitiveMesh::Plane, {-20, 0, -20}, {20, 0, 20}, false},
        {"a zone's pad", PrimitiveMesh::Box, {-1.5f, 0, -1.5f}, {1.5f, 0.05f, 1.5f}, false},
        {"a wall", PrimitiveMesh::Box, {-15, 0, 0}, {15, 1.5f, 0.5f}, false},
        {"the player", PrimitiveMesh::Capsule, {-0.4f, 0, -0.4f}, {0.4f, 1.8f, 0.4f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlobShadowFor(c.mesh, c.min, c.max).has_value(), c.casts) << c.label;

    // The same unit box at heights 0 and 3. The centre is the middle of the bounds, x = 0 and z =
    // (1 + 2) / 2 = 1.5.
    const auto ground = BlobShadowFor(PrimitiveMesh::Box, {-0.5f, 0, 1}, {0.5f, 1, 2});
    const auto floating = BlobShadowFor(PrimitiveMesh::Box, {-0.5f, 3, 1}, {0.5f, 4, 2});
    // Both results are dereferenced below, so a missing one has to stop the test.
    ASSERT_TRUE(ground && floating);
    EXPECT_NEAR(ground->centre.x, 0, 1e-5f);
    EXPECT_NEAR(ground->centre.z, 1.5f, 1e-5f);
    EXPECT_LT(ground->centre.y, 0.05f);  // on the ground, whatever the height
    EXPECT_NEAR(floating->centre.y, ground->centre.y, 1e-5f);
    // Height shows in the shadow's look and not in its place: the higher box gets a fainter and
    // wider blob.
    EXPECT_LT(floating->alpha, ground->alpha);
    EXPECT_GT(floating->radiusX, ground->radiusX);
}

TEST(BlobShadows, AStackDarkensTheGroundOnceNeighboursStaySeparate) {
    std::vector<BlobShadow> shadows;
    // Fifty shadows on one spot, with radiusX growing from 0.4 to 0.89 and alpha falling from 0.45
    // to 0.205.
    for (int layer = 0; layer < 50; ++layer)
        shadows.push_back({{2.0f, 0.015f, -14.0f}, 0.4f + 0.01f * layer, 0.3f, 0.45f - 0.005f * layer});
    shadows.push_back({{4.0f, 0.015f, -14.0f}, 0.2f, 0.2f, 0.2f});
    const std::vector<BlobShadow> merged = MergeShadows(shadows);
    ASSERT_EQ(merged.size(), 2u);
    // The merged shadow takes the largest radius and the strongest alpha, which come from
    // different layers. Adding or blending the alphas would turn the ground under a stack black.
    EXPECT_NEAR(merged[0].radiusX, 0.89f, 1e-4f);
    EXPECT_NEAR(merged[0].alpha, 0.45f, 1e-4f);
    EXPECT_NEAR(merged[1].centre.x, 4.0f, 1e-5f);
}

}  // namespace
