/*
 * Checks that of several objects sharing a name and carrying the component, the first one lives
 * and later ones are destroyed. Spawn returns a reference that turns false once its object is
 * gone, so tests step the engine first and then read the references.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "framework/service/only_one_instance_of_this_object.hpp"

using Quorvanta::Lite::AntiPattern::OnlyOneInstanceOfThisObject;

namespace {

struct OnlyOneInstance : ::testing::Test {
    engine::Engine engine;

    // Names are remembered for the whole run, so each test uses its own.
    engine::Ref<engine::GameObject> Spawn(const std::string& name) {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.AddComponent<OnlyOneInstanceOfThisObject>();
        return engine::Ref<engine::GameObject>(&go);
    }
};

TEST_F(OnlyOneInstance, SecondObjectOfANameIsDestroyedAndSoIsOneAfterTheFirstIsGone) {
    auto first = Spawn("Music Player");
    auto second = Spawn("Music Player");
    engine.Step(0.1f);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(OnlyOneInstanceOfThisObject::SavedInstances().at("Music Player"), first);

    // Destroying the first object does not free its name, so the third one is still treated as a
    // surplus copy.
    engine::Destroy(*first);
    engine.Step(0.1f);
    auto third = Spawn("Music Player");
    engine.Step(0.1f);
    EXPECT_FALSE(third);
}

TEST_F(OnlyOneInstance, ObjectsOfDifferentNamesBothLive) {
    auto a = Spawn("Lamp A");
    auto b = Spawn("Lamp B");
    engine.Step(0.1f);
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
}

}  // namespace
