/*
 * Checks helpers that fill an unset component reference from an object, its children, its
 * ancestors or the scene, and one that empties a transform of its children. A lookup writes into
 * the reference it is given and keeps a live one, so the tests compare the pointer held
 * afterwards. The clearing tests use Marker components, which record their object's name in a
 * shared list when destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "framework/service/tk_extension.hpp"

namespace {

class Label : public engine::Component {};

std::vector<std::string> g_destroyed;

class Marker : public engine::Component {
public:
    // Recording names rather than a count lets the tests check the order of destruction.
    void OnDestroy() override { g_destroyed.push_back(gameObject().name()); }
};

struct TKExtensionTest : ::testing::Test {
    // The list outlives each fixture, so names recorded by an earlier test have to be dropped
    // here.
    TKExtensionTest() { g_destroyed.clear(); }
    engine::Engine engine;

    // Children are attached in call order, and the tests rely on that as the sibling order.
    engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject& child = engine::GameObject::Create(name);
        child.transform().SetParent(&parent.transform());
        return child;
    }
};

TEST_F(TKExtensionTest, EnsureComponentFillsAnUnsetFieldFromTheObject) {
    engine::LogCapture log;
    engine::GameObject& go = engine::GameObject::Create("counter");
    Label& own = go.AddComponent<Label>();
    engine::Ref<Label> field;
    TKExtension::EnsureComponent(go, field);
    EXPECT_EQ(field.get(), &own);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TKExtensionTest, LiveFieldStaysAndDestroyedFieldIsRefilled) {
    engine::GameObject& go = engine::GameObject::Create("counter");
    Label& own = go.AddComponent<Label>();
    // A second Label on another object makes it visible whether the field was kept or refilled
    // from go.
    Label& elsewhere = engine::GameObject::Create("other").AddComponent<Label>();

    engine::Ref<Label> field(&elsewhere);
    TKExtension::EnsureComponent(go, field);
    EXPECT_EQ(field.get(), &elsewhere);

    // Immediate destruction leaves the field dead on the very next line, with no engine step in
    // between.
    engine::DestroyImmediate(elsewhere.gameObject());
    TKExtension::EnsureComponent(go, field);
    EXPECT_EQ(field.get(), &own);
}

TEST_F(TKExtensionTest, NothingFoundLeavesTheFieldUnsetWithoutAReport) {
    engine::LogCapture log;
    engine::GameObject& go = engine::GameObject::Create("bare");
    engine::Ref<Label> field;
    // All four lookups share one field. Each must leave it unset, or the next would find it live
    // and skip its search.
    TKExtension::EnsureComponent(go, field, false);
    TKExtension::EnsureComponentInChildren(go, field, true);
    TKExtension::EnsureComponentInParent(go, field);
    TKExtension::EnsureAndFindComponent(go, field);
    EXPECT_FALSE(field);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TKExtensionTest, ChildLookupSearchesActiveDescendantsOnly) {
    engine::GameObject& root = engine::GameObject::Create("root");
    engine::GameObject& hidden = Child(root, "hidden");
    hidden.AddComponent<Label>();
    // The hidden child comes before "middle", so it would be found first if inactive objects were
    // not skipped. The expected Label sits two levels down, so looking at direct children alone
    // would miss it.
    hidden.SetActive(false);
    engine::GameObject& middle = Child(root, "middle");
    Label& deep = Child(middle, "deep").AddComponent<Label>();

    engine::Ref<Label> field;
    TKExtension::EnsureComponentInChildren(root, field);
    EXPECT_EQ(field.get(), &deep);
}

TEST_F(TKExtensionTest, ParentLookupSearchesTheObjectThenItsAncestors) {
    engine::GameObject& root = engine::GameObject::Create("root");
    Label& onRoot = root.AddComponent<Label>();
    // "middle" has no Label, so the search must climb past it to reach the root.
    engine::GameObject& leaf = Child(Child(root, "middle"), "leaf");

    engine::Ref<Label> field;
    TKExtension::EnsureComponentInParent(leaf, field);
    EXPECT_EQ(field.get(), &onRoot);

    Label& onLeaf = leaf.AddComponent<Label>();
    // A new reference is needed here, since the first one is live and would be kept unchanged.
    engine::Ref<Label> nearest;
    TKExtension::EnsureComponentInParent(leaf, nearest);
    EXPECT_EQ(nearest.get(), &onLeaf);
}

TEST_F(TKExtensionTest, SceneLookupTakesTheFirstActiveComponent) {
    engine::GameObject& asking = engine::GameObject::Create("asking");
    // One candidate is created before the expected one and is inactive, another is created after
    // it and is active. This tests both the skipping and the choice of the first.
    engine::GameObject& inactive = engine::GameObject::Create("inactive");
    inactive.AddComponent<Label>();
    inactive.SetActive(false);
    Label& active = engine::GameObject::Create("active").AddComponent<Label>();
    engine::GameObject::Create("later").AddComponent<Label>();

    engine::Ref<Label> field;
    TKExtension::EnsureAndFindComponent(asking, field);
    EXPECT_EQ(field.get(), &active);
}

TEST_F(TKExtensionTest, ClearChildrenWhilePlayingDestroysLastFirstAtTheEndOfTheFrame) {
    engine::GameObject& pile = engine::GameObject::Create("pile");
    for (const char* name : {"a", "b", "c"}) Child(pile, name).AddComponent<Marker>();

    TKExtension::ClearChildren(pile.transform());
    // The children are only marked so far: they stay attached and no OnDestroy has run until the
    // step.
    EXPECT_EQ(pile.transform().childCount(), 3);
    EXPECT_TRUE(g_destroyed.empty());

    engine.Step(0.1f);
    EXPECT_EQ(pile.transform().childCount(), 0);
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(TKExtensionTest, ClearChildrenWhileEditingDestroysAtOnce) {
    engine::GameObject& pile = engine::GameObject::Create("pile");
    for (const char* name : {"a", "b", "c"}) Child(pile, name).AddComponent<Marker>();

    // The playing flag is set through a static call, not on this engine, so it is put back
    // straight after the one call that needs it off. No step follows, since the children must
    // already be gone.
    engine::Application::SetPlaying(false);
    TKExtension::ClearChildren(pile.transform());
    engine::Application::SetPlaying(true);

    EXPECT_EQ(pile.transform().childCount(), 0);
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"c", "b", "a"}));
}

}  // namespace
