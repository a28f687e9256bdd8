/*
 * Checks in which frame Start runs for components that are disabled, inactive or destroyed before
 * their first one. Each Starter adds its name to a shared list, and the fixture's Step empties
 * that list, runs one frame and returns it, so a result holds the starts of that frame alone, in
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"

using namespace engine;

namespace {

std::vector<std::string> g_starts;

class Starter : public Component {
public:
    void Start() override { g_starts.push_back(name()); }
};

struct StartQueue : ::testing::Test {
    StartQueue() { g_starts.clear(); }
    std::vector<std::string> Step() {
        g_starts.clear();
        engine.Step(0.02f);
        return g_starts;
    }
    Engine engine;
};

using Names = std::vector<std::string>;

TEST_F(StartQueue, ADisabledOrInactiveComponentStartsTheFrameAfterItIsEnabledAndOnlyOnce) {
    Starter& disabled = GameObject::Create("disabled").AddComponent<Starter>();
    disabled.SetEnabled(false);
    GameObject& sleeping = GameObject::Create("sleeping");
    sleeping.SetActive(false);
    // Added while its object is already inactive, whereas the other case disables a component
    // after adding it.
    sleeping.AddComponent<Starter>();
    GameObject::Create("plain").AddComponent<Starter>();
    EXPECT_EQ(Step(), Names{"plain"});
    EXPECT_EQ(Step(), Names{});

    sleeping.SetActive(true);
    disabled.SetEnabled(true);
    EXPECT_EQ(Step(), (Names{"sleeping", "disabled"}));  // in the order they were enabled

    // Both have started by now, so switching the component or its object off and on must not start
    // them again.
    disabled.SetEnabled(false);
    disabled.SetEnabled(true);
    sleeping.SetActive(false);
    sleeping.SetActive(true);
    EXPECT_EQ(Step(), Names{});
}

TEST_F(StartQueue, AComponentDisabledBeforeItsFirstFrameWaitsUntilEnabledAgain) {
    Starter& flicker = GameObject::Create("flicker").AddComponent<Starter>();
    flicker.SetEnabled(false);
    EXPECT_EQ(Step(), Names{});
    EXPECT_EQ(Step(), Names{});
    // Enabled twice between two frames, yet the name may appear only once in the next result.
    flicker.SetEnabled(true);
    flicker.SetEnabled(false);
    flicker.SetEnabled(true);
    EXPECT_EQ(Step(), Names{"flicker"});
    // Destroyed while waiting: never started, nothing left behind.
    Starter& doomed = GameObject::Create("doomed").AddComponent<Starter>();
    DestroyImmediate(doomed.gameObject());
    EXPECT_EQ(Step(), Names{});
}

}  // namespace
