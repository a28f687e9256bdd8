/*
 * Exercises a component base that gives each derived type one shared instance: created on request,
 * adopted from the scene, kept unique and replaced after destruction. The jukebox types differ in
 * their type name and in the overrides for persistence and destroy strategy, so a test picks the
 * type whose policy it needs. Surplus or destroyed objects disappear during engine.Step, which is
 * why tests step before they check references.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "engine/core/engine.hpp"
#include "framework/service/singleton_component.hpp"

using Quorvanta::Lite::AntiPattern::SingletonComponent;

namespace {

class Jukebox : public SingletonComponent<Jukebox> {
public:
    static std::string_view TypeName() { return "Quorvanta.Tests.Jukebox"; }
};

class LocalJukebox : public SingletonComponent<LocalJukebox> {
public:
    static std::string_view TypeName() { return "Quorvanta.Tests.LocalJukebox"; }
    bool IsPersistent() const override { return false; }
};

class WholeJukebox : public SingletonComponent<WholeJukebox> {
public:
    static std::string_view TypeName() { return "Quorvanta.Tests.WholeJukebox"; }
    DestroyStrategy MultipleInstanceDestroyStrategy() const override { return DestroyStrategy::WholeObject; }
};

struct Singleton : ::testing::Test {
    engine::Engine engine;
};

TEST_F(Singleton, InstanceCreatesAPersistentObjectNamedAfterTheType) {
    engine::Ref<Jukebox> instance = Jukebox::Instance();
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->gameObject().name(), "<Quorvanta.Tests.Jukebox>");
    EXPECT_EQ(&instance->gameObject().scene(), &engine.dontDestroyOnLoadScene());
    // The same pointer and a count of one show that the second request reused the object instead
    // of creating another.
    EXPECT_EQ(Jukebox::Instance().get(), instance.get());
    EXPECT_EQ(engine.FindObjectsOfType<Jukebox>().size(), 1u);
}

TEST_F(Singleton, NonPersistentInstanceStaysInTheActiveScene) {
    engine::Ref<LocalJukebox> instance = LocalJukebox::Instance();
    ASSERT_TRUE(instance);
    EXPECT_EQ(&instance->gameObject().scene(), &engine.activeScene());
}

TEST_F(Singleton, ComponentPlacedInTheSceneBecomesTheInstance) {
    // The component is placed before the first request. The name "stereo", without angle brackets,
    // shows that no object was created for it.
    Jukebox& placed = engine::GameObject::Create("stereo").AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Instance().get(), &placed);
    EXPECT_EQ(placed.gameObject().name(), "stereo");
    EXPECT_EQ(engine.FindObjectsOfType<Jukebox>().size(), 1u);
}

TEST_F(Singleton, SurplusComponentRemovesItselfOnly) {
    Jukebox& first = engine::GameObject::Create("first").AddComponent<Jukebox>();
    engine::GameObject& other = engine::GameObject::Create("second");
    // The references are taken before the step, because a plain C++ reference to the removed
    // component could not be tested afterwards.
    engine::Ref<Jukebox> surplus(&other.AddComponent<Jukebox>());
    engine::Ref<engine::GameObject> otherRef(&other);
    engine.Step(0.1f);

    EXPECT_FALSE(surplus);
    EXPECT_TRUE(otherRef);
    EXPECT_EQ(Jukebox::Instance().get(), &first);
}

TEST_F(Singleton, SurplusComponentRemovesItsWholeObjectWithThatStrategy) {
    WholeJukebox& first = engine::GameObject::Create("first").AddComponent<WholeJukebox>();
    engine::GameObject& other = engine::GameObject::Create("second");
    other.AddComponent<WholeJukebox>();
    engine::Ref<engine::GameObject> otherRef(&other);
    engine.Step(0.1f);

    EXPECT_FALSE(otherRef);
    EXPECT_EQ(WholeJukebox::Instance().get(), &first);
}

TEST_F(Singleton, DestroyedInstanceIsReplacedOnNextRequest) {
    engine::Ref<Jukebox> first = Jukebox::Instance();
    engine::Destroy(first->gameObject());
    engine.Step(0.1f);
    // Without this the second request could simply return the old instance and prove nothing about
    // replacement.
    ASSERT_FALSE(first);

    engine::Ref<Jukebox> second = Jukebox::Instance();
    ASSERT_TRUE(second);
    EXPECT_EQ(engine.FindObjectsOfType<Jukebox>().size(), 1u);
}

// Its own type, because the quit flag stays set for the rest of the run.
class QuitJukebox : public SingletonComponent<QuitJukebox> {
public:
    static std::string_view TypeName() { return "Quorvanta.Tests.QuitJukebox"; }
};

// Empty means OnDestroy never ran, which is a different result from having run and found no
// instance.
std::optional<bool> g_foundWhileQuitting;

class AsksOnTeardown : public engine::Component {
public:
    void OnDestroy() override { g_foundWhileQuitting = static_cast<bool>(QuitJukebox::Instance()); }
};

TEST(SingletonQuit, InstanceCreatesNothingOnceTheApplicationQuits) {
    {
        // The inner scope ends the engine's life, which tears down "asker" and makes its OnDestroy
        // request an instance during shutdown.
        engine::Engine engine;
        engine::GameObject::Create("asker").AddComponent<AsksOnTeardown>();
    }
    ASSERT_TRUE(g_foundWhileQuitting.has_value());
    EXPECT_FALSE(*g_foundWhileQuitting);

    // A fresh engine does not lift the refusal: the request still gives nothing, and the search
    // confirms no object was left behind.
    engine::Engine later;
    EXPECT_FALSE(QuitJukebox::Instance());
    EXPECT_TRUE(later.FindObjectsOfType<QuitJukebox>().empty());
}

}  // namespace
