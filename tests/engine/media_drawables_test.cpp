/*
 * Checks that the lists kept by the Drawables subsystem agree with a fresh search of the hierarchy
 * after components are enabled, disabled, deactivated or destroyed. The search serves as the
 * reference: Searched walks the scene and keeps active, enabled components. Plain lists are
 * compared without regard to order, while UI elements must also come in hierarchy order, as that
 * decides what is drawn over what.
 */
#include "engine/media/drawables.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/camera/camera_brain.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/media/particle_emitter.hpp"
#include "engine/media/renderer.hpp"
#include "engine/media/video_player.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/virtual_joystick.hpp"

using namespace engine;

namespace {

// What a hierarchy search finds active and enabled, in hierarchy order.
template <class T>
std::vector<T*> Searched() {
    std::vector<T*> found;
    for (T* c : FindObjectsOfType<T>())
        if (c->isActiveAndEnabled()) found.push_back(c);
    return found;
}

// Takes a copy, so the subsystem's own list keeps its order. Sorting by address makes the
// comparison ignore order but still catch a missing or doubled entry.
template <class T>
std::vector<T*> Sorted(std::vector<T*> items) {
    std::sort(items.begin(), items.end());
    return items;
}

struct DrawablesTest : ::testing::Test {
    Engine engine;
    Drawables& drawables = engine.GetSubsystem<Drawables>();
};

TEST_F(DrawablesTest, ListsFollowEnablingDisablingDeactivatingAndDestroying) {
    GameObject& a = GameObject::Create("a");
    Renderer& ra = a.AddComponent<Renderer>();
    ParticleEmitter& pa = a.AddComponent<ParticleEmitter>();
    VideoPlayer& va = a.AddComponent<VideoPlayer>();
    a.AddComponent<CameraBrain>();
    GameObject& b = GameObject::Create("b");
    Renderer& rb = b.AddComponent<Renderer>();
    VirtualJoystick& jb = b.AddComponent<VirtualJoystick>();
    // Searches anew on each call, so it can be repeated after each change; `when` tells which
    // change broke the agreement.
    auto expectAsSearched = [&](const char* when) {
        EXPECT_EQ(Sorted(drawables.renderers.items()), Sorted(Searched<Renderer>())) << when;
        EXPECT_EQ(Sorted(drawables.particleEmitters.items()), Sorted(Searched<ParticleEmitter>())) << when;
        EXPECT_EQ(Sorted(drawables.videoPlayers.items()), Sorted(Searched<VideoPlayer>())) << when;
        EXPECT_EQ(Sorted(drawables.cameraBrains.items()), Sorted(Searched<CameraBrain>())) << when;
        EXPECT_EQ(Sorted(drawables.joysticks.items()), Sorted(Searched<VirtualJoystick>())) << when;
    };
    expectAsSearched("created");
    EXPECT_EQ(drawables.renderers.items().size(), 2u);

    ra.SetEnabled(false);
    expectAsSearched("renderer disabled");
    jb.SetEnabled(false);
    expectAsSearched("joystick disabled");
    jb.SetEnabled(true);
    a.SetActive(false);
    expectAsSearched("object inactive");
    EXPECT_TRUE(drawables.particleEmitters.empty());
    // Enabling a component on an inactive object must not list it yet; it joins when the object
    // becomes active again.
    ra.SetEnabled(true);
    expectAsSearched("enabled while inactive");
    a.SetActive(true);
    expectAsSearched("active again");
    EXPECT_EQ(drawables.videoPlayers.items(), std::vector<VideoPlayer*>{&va});

    engine.DestroyImmediate(pa);
    expectAsSearched("emitter destroyed");
    // Unlike the immediate destruction above, this takes effect at the end of the frame, so a step
    // is needed before the lists are compared.
    engine.Destroy(b);
    engine.Step(0.1f);
    expectAsSearched("object destroyed at the end of the frame");
    EXPECT_EQ(drawables.renderers.items(), std::vector<Renderer*>{&ra});
    EXPECT_TRUE(drawables.joysticks.empty());
    (void)rb;
}

TEST_F(DrawablesTest, UiElementsComeInHierarchyOrderWhateverOrderTheyWereEnabledIn) {
    GameObject& panel = GameObject::Create("panel");
    Image& back = panel.AddComponent<Image>();
    Button& button = panel.AddComponent<Button>();
    GameObject& title = GameObject::Create("title");
    title.transform().SetParent(&panel.transform());
    RichTextLabel& label = title.AddComponent<RichTextLabel>();
    GameObject& hint = GameObject::Create("hint");
    RichTextLabel& hintLabel = hint.AddComponent<RichTextLabel>();
    // Components of one object come in the order they were added, then its children, then the next
    // root: the label inside panel precedes the one on hint.
    const std::vector<UiElement*> order{&back, &button, &label, &hintLabel};
    EXPECT_EQ(drawables.UiElementsInHierarchyOrder(), order);
    EXPECT_EQ(drawables.UiElementsInHierarchyOrder(), Searched<UiElement>());

    // Enabled again last, each still draws in its hierarchy place.
    back.SetEnabled(false);
    // Switching the panel off and on enables its elements again after hintLabel, and back follows
    // last of all. A list in order of enabling would therefore put hintLabel first.
    panel.SetActive(false);
    panel.SetActive(true);
    back.SetEnabled(true);
    EXPECT_EQ(drawables.UiElementsInHierarchyOrder(), order);

    // Moves hint before panel without enabling or disabling anything, so the order has to follow
    // the hierarchy itself and cannot rest on an earlier sort.
    hint.transform().SetSiblingIndex(0);
    EXPECT_EQ(drawables.UiElementsInHierarchyOrder(), Searched<UiElement>());
    EXPECT_EQ(drawables.UiElementsInHierarchyOrder().front(), &hintLabel);
}

}  // namespace
