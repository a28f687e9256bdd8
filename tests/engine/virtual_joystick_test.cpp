/*
 * Checks how the stick limits its input, when it reports its direction and that scene content can
 * connect it to another component. SetInput stores a direction, and each engine frame raises
 * onDirection with the stored value. Subscribers receive it in the same way whether they were
 * added in code or wired by JSON.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/content/content_store.hpp"
#include "engine/content/engine_types.hpp"
#include "engine/content/reflect.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/virtual_joystick.hpp"

using namespace engine;

namespace {

// Stands in for a player that content wires the stick to.
class StickReader : public Component {
public:
    std::vector<Vector2> seen;
    void OnVirtualJoystick(Vector2 direction) { seen.push_back(direction); }
};

constexpr float kStep = 1.0f / 60;

TEST(VirtualJoystick, SetInputKeepsShortInputsAndShortensLongOnes) {
    Engine engine;
    auto& stick = GameObject::Create("Joystick").AddComponent<VirtualJoystick>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Inputs up to length 1 are kept, and longer ones are divided by their length: (3, 4) has
    // length 5 and becomes (0.6, 0.8). One unusable component clears the whole input, so a NaN x
    // also drops the valid y of 0.5.
    struct Case {
        const char* label;
        Vector2 input, expected;
    } cases[] = {
        {"released", {0, 0}, {0, 0}},
        {"half right", {0.5f, 0}, {0.5f, 0}},
        {"inside diagonal", {0.3f, -0.4f}, {0.3f, -0.4f}},
        {"exactly one", {0, 1}, {0, 1}},
        {"long diagonal", {3, 4}, {0.6f, 0.8f}},
        {"long left", {-10, 0}, {-1, 0}},
        {"not a number", {nan, 0.5f}, {0, 0}},
        {"infinite", {inf, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        stick.SetInput({0.2f, 0.2f});  // a previous value must not leak through
        stick.SetInput(c.input);
        EXPECT_NEAR(stick.direction().x, c.expected.x, 1e-6f);
        EXPECT_NEAR(stick.direction().y, c.expected.y, 1e-6f);
    }
}

TEST(VirtualJoystick, RaisesTheCurrentDirectionEveryFrameAndZeroOnceReleased) {
    Engine engine;
    auto& stick = GameObject::Create("Joystick").AddComponent<VirtualJoystick>();
    std::vector<Vector2> seen;
    stick.onDirection.Add([&](Vector2 d) { seen.push_back(d); });

    // No input has been given yet, and the frame still raises a zero direction, the first entry
    // expected below.
    engine.Step(kStep);
    stick.SetInput({0, 1});
    engine.Step(kStep);
    engine.Step(kStep);  // held without a new input: raised again
    stick.SetInput({});
    engine.Step(kStep);
    EXPECT_EQ(seen, (std::vector<Vector2>{{0, 0}, {0, 1}, {0, 1}, {0, 0}}));

    stick.SetEnabled(false);  // a disabled stick drives nothing
    stick.SetInput({1, 0});
    engine.Step(kStep);
    EXPECT_EQ(seen.size(), 4u);
}

TEST(VirtualJoystick, ContentWiresOnDirectionToAMethodTakingTheDirection) {
    Engine engine;
    RegisterEngineComponents();
    // Ties the type name and the method name used in the JSON to this class, so it has to come
    // before the scene is built.
    TROWEL_REGISTER_COMPONENT(StickReader, "JoystickTest.Reader", TROWEL_METHOD(OnVirtualJoystick));
    // A target is written as the object's name, a '#' and the component's type name.
    const Json scene = Json::parse(R"({"objects": [
        {"name": "Player", "components": [{"type": "JoystickTest.Reader"}]},
        {"name": "Joystick", "components": [{"type": "VirtualJoystick", "fields": {
            "onDirection": [{"target": "Player#JoystickTest.Reader", "method": "OnVirtualJoystick"}]}}]}
    ]})");
    engine.BeginWakeBatch();
    const std::vector<GameObject*> roots =
        engine.GetSubsystem<ContentStore>().BuildScene("Scenes/Inline", engine.activeScene(), &scene);
    engine.EndWakeBatch();
    // The roots come in the order of the JSON list, Player first. The check stops the test before
    // the indexing below could run past the end.
    ASSERT_EQ(roots.size(), 2u);
    auto* reader = roots[0]->GetComponent<StickReader>();
    auto* stick = roots[1]->GetComponent<VirtualJoystick>();
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(stick, nullptr);

    stick->SetInput({-0.5f, 0.25f});
    engine.Step(kStep);
    stick->SetInput({});
    engine.Step(kStep);
    EXPECT_EQ(reader->seen, (std::vector<Vector2>{{-0.5f, 0.25f}, {0, 0}}));
}

}  // namespace
