/*
 * Checks how conveyor blocks place items along a path of waypoints and how the surfaces of a belt
 * come to share one material. The fixture owns the engine, and its helpers build points, movers,
 * items and named materials as objects in it. Path tests call the mover directly with a progress
 * value and read the item's transform afterwards. Belt tests that use animators go through engine
 * steps instead, because an animator enrols its surface when it starts, not when it is added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/media/renderer.hpp"
#include "game/conveyor/belt_animator.hpp"
#include "game/conveyor/conveyor_system.hpp"
#include "game/conveyor/mover_block.hpp"
#include "game/conveyor/waiter_block.hpp"
#include "game/register_game_types.hpp"

namespace {

// One frame at 60 frames per second, in seconds.
constexpr float kDt = 1.0f / 60;

class Blocks : public ::testing::Test {
protected:
    // The engine member is already built when this body runs, so the types are registered with an
    // engine in place.
    Blocks() { game::RegisterGameTypes(); }

    // Height 2 is part of the expected results: items must end at y = 2, and gizmo lines, drawn
    // one unit higher, at y = 3.
    engine::Transform& Point(float x) {
        engine::GameObject& point = engine::GameObject::Create("Point");
        point.transform().SetPosition({x, 2, 0});
        return point.transform();
    }

    // Waypoints at x = 0, 1 and 5: segments of length 1 and 4.
    MoverBlock& BentMover(bool flip) {
        // The mover keeps its length as a stored figure that does not follow later edits, so
        // OnValidate comes last, once the points and the flip are set.
        auto& mover = engine::GameObject::Create("Mover").AddComponent<MoverBlock>();
        mover.SetWaypoints({Point(0), Point(1), Point(5)});
        mover.SetFlip(flip);
        mover.OnValidate();
        return mover;
    }

    ConveyorTransportable& Item() {
        return engine::GameObject::Create("Item").AddComponent<ConveyorTransportable>();
    }

    // The name is what lets a test tell an authored material from the copy a belt makes of it.
    static engine::MaterialHandle Named(const std::string& name) {
        engine::Material material;
        material.name = name;
        return engine::MakeMaterial(material);
    }

    engine::Engine engine;
};

TEST_F(Blocks, EverySegmentGetsAnEqualShareOfTheProgress) {
    struct Case {
        bool flip;
        float progress;
        float x;
    };
    // With two segments each takes half of the progress, whatever its length. Progress 0.75 is
    // halfway through the second one, so x = 1 + 0.5 * 4 = 3. Flipped, the path starts at 5, and
    // 0.25 is halfway through the long segment, which again gives 3. Values below 0 or above 1
    // stop at the nearer end.
    const Case cases[] = {{false, 0, 0},    {false, 0.25f, 0.5f}, {false, 0.5f, 1}, {false, 0.75f, 3},
                          {false, 1, 5},    {false, -1, 0},       {false, 7, 5},    {true, 0, 5},
                          {true, 0.25f, 3}, {true, 1, 0},         {true, -1, 5},    {true, 2, 0}};
    for (const Case& c : cases) {
        MoverBlock& mover = BentMover(c.flip);
        EXPECT_FLOAT_EQ(mover.length(), 5);
        // The duration comes from the length, 1 + 4 = 5, and not from the number of segments.
        EXPECT_FLOAT_EQ(mover.GetUnitDuration(), 5);
        ConveyorTransportable& item = Item();
        // Moving an item must not turn it. The angle is compared with a tolerance because it goes
        // through a quaternion and back.
        item.transform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
        mover.Process(c.progress, item);
        const engine::Vector3 at = item.transform().position();
        EXPECT_FLOAT_EQ(at.x, c.x) << c.flip << " " << c.progress;
        EXPECT_FLOAT_EQ(at.y, 2) << c.flip << " " << c.progress;
        EXPECT_NEAR(item.transform().eulerAngles().y, 30, 1e-3f);
    }
}

TEST_F(Blocks, AHoldingBlockLeavesTheItemWhereTheMoverPutIt) {
    MoverBlock& mover = BentMover(false);
    auto& waiter = engine::GameObject::Create("Waiter").AddComponent<WaiterBlock>();
    waiter.SetDuration(2.5f);
    EXPECT_FLOAT_EQ(waiter.GetUnitDuration(), 2.5f);
    ConveyorTransportable& item = Item();
    // Progress 1 puts the item on the last point, x = 5, and the waiter must not shift it at the
    // start, middle or end of its wait.
    mover.Process(1, item);
    for (float progress : {0.0f, 0.5f, 1.0f}) waiter.Process(progress, item);
    EXPECT_EQ(item.transform().position(), (engine::Vector3{5, 2, 0}));
}

TEST_F(Blocks, ANewMoverGetsAStraightPathOfLengthOne) {
    engine::GameObject& object = engine::GameObject::Create("Mover");
    object.transform().SetPosition({10, 0, 0});
    auto& mover = object.AddComponent<MoverBlock>();
    // No waypoints were set, so validation has to build the default path itself.
    mover.OnValidate();
    engine::Transform* holder = object.transform().Find("waypoints");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->localPosition(), engine::Vector3::zero());
    ASSERT_EQ(holder->childCount(), 2);
    EXPECT_EQ(holder->GetChild(0).name(), "block start");
    // The ends lie half a unit either side of the mover in local space, so the length is 1 even
    // though the mover stands at x = 10.
    EXPECT_EQ(holder->GetChild(0).localPosition(), (engine::Vector3{-0.5f, 0, 0}));
    EXPECT_EQ(holder->GetChild(1).name(), "block end");
    EXPECT_EQ(holder->GetChild(1).localPosition(), (engine::Vector3{0.5f, 0, 0}));
    ASSERT_EQ(mover.waypoints().size(), 2u);
    // Compares addresses: the list must refer to the child transform itself, so that moving the
    // child moves the path.
    EXPECT_EQ(mover.waypoints()[0].get(), &holder->GetChild(0));
    EXPECT_FLOAT_EQ(mover.length(), 1);

    mover.OnValidate();  // the path is kept once it exists
    EXPECT_EQ(holder->childCount(), 2);
    EXPECT_EQ(object.transform().childCount(), 1);
}

TEST_F(Blocks, AnExistingWaypointsHolderIsReusedAndRecalculateFollowsEdits) {
    engine::GameObject& object = engine::GameObject::Create("Mover");
    engine::GameObject& existing = engine::GameObject::Create("waypoints");
    existing.transform().SetParent(&object.transform());
    // An offset other than zero makes the later check meaningful: reusing the holder also resets
    // it to the mover's origin.
    existing.transform().SetLocalPosition({3, 0, 0});
    auto& mover = object.AddComponent<MoverBlock>();
    mover.EnsureWaypoints();
    EXPECT_EQ(object.transform().childCount(), 1);
    EXPECT_EQ(existing.transform().localPosition(), engine::Vector3::zero());
    EXPECT_EQ(mover.waypoints()[1]->parent(), &existing.transform());

    // The start stays at -0.5, so moving the end to 2.5 makes the path 3 long. Until then the
    // length reads 0 and not 1, since EnsureWaypoints creates points without measuring them.
    mover.waypoints()[1]->SetLocalPosition({2.5f, 0, 0});
    EXPECT_FLOAT_EQ(mover.length(), 0);  // not yet recalculated
    mover.Recalculate();
    EXPECT_FLOAT_EQ(mover.length(), 3);
}

TEST_F(Blocks, AMoverWithoutAPathLogsOnceAndLeavesTheItem) {
    struct Case {
        int points;
        bool destroyOne;
        const char* fault;
    };
    const Case cases[] = {{0, false, "_waypoints: needs at least two waypoints, has 0"},
                          {1, false, "_waypoints: needs at least two waypoints, has 1"},
                          {2, true, "_waypoints[1]: is not set"}};
    for (const Case& c : cases) {
        auto& mover = engine::GameObject::Create("Mover").AddComponent<MoverBlock>();
        std::vector<engine::Ref<engine::Transform>> points;
        for (int i = 0; i < c.points; ++i) points.emplace_back(Point(static_cast<float>(i)));
        // The destroyed point keeps its place in the list, so the count of two passes and the
        // fault names index 1 instead.
        if (c.destroyOne) engine.DestroyImmediate(points.back()->gameObject());
        mover.SetWaypoints(points);
        ConveyorTransportable& item = Item();
        item.transform().SetPosition({7, 7, 7});
        // Capture starts after the set-up, so the log holds just what the two Process calls write.
        // The second call meets the same fault and must add nothing.
        engine::LogCapture log;
        mover.Process(0.5f, item);
        mover.Process(1, item);
        std::string error = "Mover block Mover cannot place items: ";
        error += c.fault;
        EXPECT_EQ(log.texts(), (std::vector<std::string>{error}));
        EXPECT_EQ(item.transform().position(), (engine::Vector3{7, 7, 7}));
        // Validate returns the bare fault, without the prefix that names the mover in the log.
        EXPECT_EQ(mover.Validate(), (std::vector<std::string>{c.fault}));
        EXPECT_TRUE(mover.GetGizmoLines().empty());
    }
}

TEST_F(Blocks, GizmoRunsFromRedToGreenOneUnitAbove) {
    MoverBlock& mover = BentMover(false);
    const std::vector<GizmoLine> lines = mover.GetGizmoLines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0].from, (engine::Vector3{0, 3, 0}));
    // The first of ten lines is already a tenth of the way to green, 0.9 red and 0.1 green, which
    // lets the last one reach pure green.
    EXPECT_FLOAT_EQ(lines[0].color.r, 0.9f);
    EXPECT_FLOAT_EQ(lines[0].color.g, 0.1f);
    EXPECT_EQ(lines[9].to, (engine::Vector3{5, 3, 0}));
    EXPECT_EQ(lines[9].color, (engine::Color{0, 1, 0, 1}));
    // Each line starts exactly where the one before it ended, so the drawn path has no gaps.
    for (size_t k = 1; k < lines.size(); ++k) EXPECT_EQ(lines[k].from, lines[k - 1].to);
}

TEST_F(Blocks, ActiveSurfacesOfABeltShareOneMaterial) {
    engine::GameObject& beltObject = engine::GameObject::Create("Belt");
    auto& belt = beltObject.AddComponent<ConveyorSystem>();
    std::vector<engine::Renderer*> surfaces;
    std::vector<BeltAnimator*> animators;
    for (const char* name : {"Surface0", "Surface1", "Hidden"}) {
        engine::GameObject& surface = engine::GameObject::Create(name);
        surface.transform().SetParent(&beltObject.transform());
        auto& renderer = surface.AddComponent<engine::Renderer>();
        renderer.SetSharedMaterial(Named(name));
        surfaces.push_back(&renderer);
        animators.push_back(&surface.AddComponent<BeltAnimator>());  // takes the object's renderer
    }
    // The third animator stays active but shows a surface that is inactive at its start.
    engine::GameObject& inactive = engine::GameObject::Create("Inactive");
    inactive.transform().SetParent(&surfaces[2]->transform());
    auto& hiddenRenderer = inactive.AddComponent<engine::Renderer>();
    hiddenRenderer.SetSharedMaterial(Named("Inactive"));
    // Redirected before the first step, the animator no longer stands for its own object's
    // renderer, so "Hidden" must keep its material too.
    animators[2]->SetBeltRenderer(hiddenRenderer);
    inactive.SetActive(false);
    // Animators start in this step, while the third one's surface is inactive. Activating the
    // surface afterwards must not enrol it, which the second step confirms.
    engine.Step(kDt);
    inactive.SetActive(true);
    engine.Step(kDt);

    ASSERT_NE(belt.BeltMaterial(), nullptr);
    EXPECT_EQ(belt.BeltMaterial()->name, "Surface0 (Instance)");  // a copy, not the authored one
    EXPECT_EQ(surfaces[0]->sharedMaterial(), belt.BeltMaterial());
    EXPECT_EQ(surfaces[1]->sharedMaterial(), belt.BeltMaterial());
    EXPECT_EQ(hiddenRenderer.sharedMaterial()->name, "Inactive");
    EXPECT_EQ(surfaces[2]->sharedMaterial()->name, "Hidden");
    // A change made through the belt's handle shows on a surface, which proves that they hold the
    // same material object and not equal copies.
    belt.BeltMaterial()->mainTextureOffset = {0, 0.5f};
    EXPECT_EQ(surfaces[1]->sharedMaterial()->mainTextureOffset, (engine::Vector2{0, 0.5f}));
}

TEST_F(Blocks, AddingSurfacesKeepsEachOnce) {
    auto& belt = engine::GameObject::Create("Belt").AddComponent<ConveyorSystem>();
    // An empty list gives the belt nothing to copy, so it still has no material.
    belt.AddBeltRenderer({});
    EXPECT_EQ(belt.BeltMaterial(), nullptr);
    auto& a = engine::GameObject::Create("A").AddComponent<engine::Renderer>();
    auto& b = engine::GameObject::Create("B").AddComponent<engine::Renderer>();
    belt.AddBeltRenderer({a, b});
    const engine::MaterialHandle shared = belt.BeltMaterial();
    // The repeat comes in reverse order: if it made a new copy, or took b as the source, the
    // handle would differ from the one saved above.
    belt.AddBeltRenderer({b, a});
    EXPECT_EQ(belt.BeltMaterial(), shared);
    EXPECT_EQ(a.sharedMaterial(), shared);
    EXPECT_EQ(b.sharedMaterial(), shared);
}

TEST_F(Blocks, AnAnimatorOutsideABeltDoesNothing) {
    engine::GameObject& surface = engine::GameObject::Create("Surface");
    auto& renderer = surface.AddComponent<engine::Renderer>();
    auto& animator = surface.AddComponent<BeltAnimator>();
    // The step lets the animator start. It finds its own renderer but no belt above it, so no
    // material copy may be made.
    engine.Step(kDt);
    EXPECT_EQ(animator.beltRenderer(), &renderer);
    EXPECT_FALSE(renderer.hasInstanceMaterial());
}

}  // namespace
