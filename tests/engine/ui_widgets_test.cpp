/*
 * Exercises the UI components through their fields and methods on objects in a live engine. No
 * test here steps a frame, so each change has to show in the very next call. The cases cover when
 * a button raises its click, how a label parses its text, how an image limits its fill and how an
 * element finds its canvas.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/engine.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rich_text_label.hpp"

using namespace engine;

namespace {

struct UiTest : ::testing::Test {
    Engine engine;
};

TEST_F(UiTest, ButtonClicksOnlyWhenInteractableEnabledAndActive) {
    GameObject& panel = GameObject::Create("Upgrade UI");
    GameObject& row = GameObject::Create("row");
    row.transform().SetParent(&panel.transform());
    auto& button = row.AddComponent<Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });

    // Each row after the first turns off a single condition, which shows that each of them blocks
    // the click on its own.
    struct Case {
        const char* label;
        bool interactable, enabled, rowActive, panelActive, raises;
    } cases[] = {
        {"all set", true, true, true, true, true},
        {"not interactable", false, true, true, true, false},
        {"disabled", true, false, true, true, false},
        {"inactive object", true, true, false, true, false},
        {"inactive parent", true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The rows share one button, so all four states are set again each time; otherwise a
        // condition turned off in one row would carry over into the next.
        button.SetInteractable(c.interactable);
        button.SetEnabled(c.enabled);
        row.SetActive(c.rowActive);
        panel.SetActive(c.panelActive);
        const int before = clicks;
        // The return value and the event must agree: true means the subscribers were called once,
        // false that they were not called.
        EXPECT_EQ(button.Click(), c.raises);
        EXPECT_EQ(clicks - before, c.raises ? 1 : 0);
    }
}

TEST_F(UiTest, ButtonSubscribersMayChangeInteractableDuringAClick) {
    auto& button = GameObject::Create("buy").AddComponent<Button>();
    int clicks = 0;
    button.onClick.Add([&] {
        ++clicks;
        button.SetInteractable(false);  // the last affordable tier was bought
    });
    // The handler turns the button off during this click, which still counts as raised; only the
    // next one is refused.
    EXPECT_TRUE(button.Click());
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, LabelParsesItsCurrentTextAndColour) {
    auto& label = GameObject::Create("price").AddComponent<RichTextLabel>();
    label.SetText("<sprite=0> 250");
    ASSERT_EQ(label.runs().size(), 2u);
    EXPECT_EQ(label.runs()[0].kind, RichTextRunKind::Sprite);
    EXPECT_EQ(label.visibleText(), " 250");
    // Writing the public field directly, as the content loader does, is seen too.
    label.text = "Max";
    // The runs were already read for the earlier text and colour, so the next read must not return
    // that old result.
    label.SetColor({0.5f, 0.5f, 0.5f, 1});
    ASSERT_EQ(label.runs().size(), 1u);
    EXPECT_EQ(label.runs()[0].text, "Max");
    EXPECT_EQ(label.runs()[0].color, Color::grey());
    // With markup off, the same tag that made a sprite above is shown as plain characters.
    label.richText = false;
    label.text = "<sprite=0>";
    EXPECT_EQ(label.visibleText(), "<sprite=0>");
}

TEST_F(UiTest, ImageFillIsClamped) {
    auto& image = GameObject::Create("icon").AddComponent<Image>();
    EXPECT_EQ(image.fillAmount, 1.0f);
    // NaN compares false with everything, so an ordinary clamp can let it through; here it has to
    // become 0.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (auto [in, out] : cases) {
        image.SetFillAmount(in);
        EXPECT_EQ(image.fillAmount, out) << in;
    }
    image.SetSprite("speed_icon");
    EXPECT_EQ(image.sprite, "speed_icon");
}

TEST_F(UiTest, ElementsFindTheirCanvas) {
    GameObject& root = GameObject::Create("HUD");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = 5;
    GameObject& child = GameObject::Create("money");
    child.transform().SetParent(&root.transform());
    auto& label = child.AddComponent<RichTextLabel>();
    EXPECT_EQ(label.canvas(), &canvas);
    // With no canvas on the object or above it, the answer is null, so callers have to check.
    EXPECT_EQ(GameObject::Create("loose").AddComponent<Image>().canvas(), nullptr);
}

}  // namespace
