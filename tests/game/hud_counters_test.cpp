/*
 * Checks the on-screen counters, the text writer behind them and a component that sets an object's
 * orientation. Each counter takes its services through Construct, and a changed amount reaches its
 * label over about a second of frames, so tests change a value, step, and compare the full label
 * text. Values meant to be there from the start go into the save store before Open, which brings
 * up the services that read them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/support/level_fixture.hpp"
#include "game/ui/collect_money_display_text.hpp"
#include "game/ui/inventory_display_text.hpp"
#include "game/ui/money_display_text.hpp"
#include "game/ui/set_orientation.hpp"
#include "game/ui/tweenable_text.hpp"

namespace {

// Not exact in binary, so 60 frames may add up to slightly less or more than a second. Checks that
// need an animation to be over step at least one frame extra.
constexpr float kDt = 1.0f / 60;

std::string Money(const std::string& number) {
    return "<sprite index=0> " + number;
}
std::string Backpack(int carried, int capacity) {
    std::string text = "<sprite name=\"dirt\"> ";
    text += std::to_string(carried);
    text += "/";
    text += std::to_string(capacity);
    return text;
}

// The level's services with one HUD object per counter, each label on its counter's object.
class HudCounters : public LevelFixture {
protected:
    void Open() { LevelFixture::Open(1); }

    // The counter is never handed its label, so the label has to be on the same object. The caller
    // gets it back through the reference parameter.
    template <class Counter>
    Counter& MakeCounter(const char* name, engine::RichTextLabel*& label) {
        engine::GameObject& object = engine::GameObject::Create(name);
        label = &object.AddComponent<engine::RichTextLabel>();
        return object.AddComponent<Counter>();
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
};

TEST_F(HudCounters, MoneyCounterShowsTheStoredAmountFromTheFirstFrame) {
    save.SetValue<int>("Money", 250);
    Open();
    engine::RichTextLabel* label = nullptr;
    auto& counter = MakeCounter<MoneyDisplayText>("Money", label);
    counter.Construct(game);
    EXPECT_EQ(label->text, Money("250"));
    engine.Step(kDt);
    EXPECT_EQ(label->text, Money("250"));
    Steps(60);
    EXPECT_EQ(label->text, Money("250"));
}

TEST_F(HudCounters, MoneyCounterEasesTowardANewAmountOverOneSecond) {
    save.SetValue<int>("Money", 40);
    Open();
    engine::RichTextLabel* label = nullptr;
    auto& counter = MakeCounter<MoneyDisplayText>("Money", label);
    counter.Construct(game);
    game->AddMoney(60);
    struct Case {
        int frames;  // frames since the change
        const char* shown;
    };
    // OutCirc: 40 + 60 * sqrt(1 - (t - 1)^2); a quarter in reads 40 + 60 * 0.661 = 79.7.
    int stepped = 0;
    for (const Case c : {Case{15, "80"}, Case{30, "92"}, Case{60, "100"}, Case{90, "100"}}) {
        // Frame counts in the table run from the change of money, so only the difference to the
        // previous case is stepped.
        Steps(c.frames - stepped);
        stepped = c.frames;
        EXPECT_EQ(label->text, Money(c.shown)) << c.frames << " frames";
    }
}

TEST_F(HudCounters, ALaterChangeDuringAnAnimationDecidesTheEnd) {
    Open();
    engine::RichTextLabel* label = nullptr;
    auto& counter = MakeCounter<MoneyDisplayText>("Money", label);
    counter.Construct(game);
    game->AddMoney(100);
    Steps(20);
    const float midway = counter.text()->GetCurrent();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 100.0f);
    game->RemoveMoney(70);
    Steps(20);
    // The first animation still runs, but the later one writes after it.
    EXPECT_LT(counter.text()->GetCurrent(), midway + 1.0f);
    Steps(60);
    EXPECT_EQ(label->text, Money("30"));
}

TEST_F(HudCounters, NumbersAreWrittenWithoutDecimalsHalvesAwayFromZero) {
    Open();
    engine::GameObject& object = engine::GameObject::Create("Label");
    auto& label = object.AddComponent<engine::RichTextLabel>();
    label.text = "untouched";
    TweenableText text(label, "x {0} y");
    EXPECT_EQ(label.text, "untouched");  // nothing is written before the first value
    EXPECT_EQ(text.GetCurrent(), 0.0f);
    struct Case {
        float value;
        const char* written;
    };
    // 2.5 gives 3 where rounding halves to even would give 2, and -0.4 gives a plain 0 without a
    // minus sign. Only the text is rounded: GetCurrent must return the value exactly as set.
    for (const Case c : {Case{2.5f, "x 3 y"}, Case{3.5f, "x 4 y"}, Case{2.49f, "x 2 y"},
                         Case{-2.5f, "x -3 y"}, Case{-0.4f, "x 0 y"}, Case{91.96f, "x 92 y"}}) {
        text.SetCurrent(c.value);
        EXPECT_EQ(label.text, c.written) << c.value;
        EXPECT_EQ(text.GetCurrent(), c.value);
    }
    // A new base text is written at once with the value already held, here 91.96.
    text.SetBaseText("now {0}!");
    EXPECT_EQ(label.text, "now 92!");
}

TEST_F(HudCounters, BackpackCounterFollowsTheLoadAndTheCapacity) {
    save.SetValue<int>("Money", 10);
    save.SetValue("inventory", Quorvanta::Lite::Utils::OrderedDictionary<std::string, int>{{"vasepiece", 3}});
    Open();
    engine::RichTextLabel* label = nullptr;
    auto& counter = MakeCounter<InventoryDisplayText>("Backpack", label);
    counter.Construct(level, statManager);
    // The backpack loads at the level manager's first frame.
    EXPECT_EQ(label->text, Backpack(0, 5));
    // The first frame loads the backpack, about 60 more run the animation, and one is to spare.
    Steps(62);
    EXPECT_EQ(label->text, Backpack(3, 5));

    ASSERT_TRUE(statManager->UpgradeStat("CarryingCapacity"));
    EXPECT_EQ(level->maxCapacity, 6);
    EXPECT_EQ(label->text, Backpack(3, 6));  // at once, without an animation

    ASSERT_TRUE(level->AddItemToInventory("VasePiece", 1, 0));
    Steps(61);
    EXPECT_EQ(label->text, Backpack(4, 6));
}

TEST_F(HudCounters, PileCounterCountsDownThenHidesAndShowsAgain) {
    Open();
    engine::RichTextLabel* label = nullptr;
    auto& counter = MakeCounter<CollectMoneyDisplayText>("PileLabel", label);
    counter.Construct(level);
    counter.SetMoney(30);
    Steps(61);
    EXPECT_EQ(label->text, Money("30"));

    counter.SetMoney(0);
    Steps(30);
    EXPECT_TRUE(label->gameObject().activeSelf());
    EXPECT_GT(counter.text()->GetCurrent(), 0.0f);
    Steps(31);
    EXPECT_EQ(label->text, Money("0"));
    EXPECT_FALSE(label->gameObject().activeSelf());

    // The counter sits on the very object it hid, so SetMoney has to work, and show it again,
    // while that object is inactive.
    counter.SetMoney(15);
    EXPECT_TRUE(label->gameObject().activeSelf());
    Steps(61);
    EXPECT_EQ(label->text, Money("15"));
}

TEST_F(HudCounters, PileCounterStaysShownWhenMoneyArrivesWhileItEmpties) {
    Open();
    engine::RichTextLabel* label = nullptr;
    auto& counter = MakeCounter<CollectMoneyDisplayText>("PileLabel", label);
    counter.Construct(level);
    counter.SetMoney(30);
    Steps(61);
    counter.SetMoney(0);
    Steps(20);
    counter.SetMoney(6);
    // By now 110 frames have passed since the counter was set to zero, well past the point where
    // it would have hidden itself. The new amount must cancel that hiding as well as decide the
    // final number.
    Steps(90);
    EXPECT_TRUE(label->gameObject().activeSelf());
    EXPECT_EQ(label->text, Money("6"));
}

TEST_F(HudCounters, OrientationIsSetInWorldSpaceZThenXThenY) {
    Open();
    constexpr float kQuarter = engine::Mathf::PI / 2;
    engine::GameObject& parent = engine::GameObject::Create("Parent");
    parent.transform().SetRotation(engine::Quaternion::Euler(30, 45, 10));
    engine::GameObject& object = engine::GameObject::Create("Sign");
    object.transform().SetParent(&parent.transform());
    auto& orientation = object.AddComponent<SetOrientation>();

    // Angles are in radians. The parent is turned on all three axes, so forward lands on world x
    // only if the orientation is set in world space.
    orientation.worldOrientation = {0, kQuarter, 0};
    engine.Step(kDt);  // Start
    const engine::Vector3 forward = object.transform().forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);

    orientation.worldOrientation = {kQuarter, 0, kQuarter};
    orientation.Set();
    // In a quaternion product the right-hand factor turns first, so this is z, then x. The
    // reversed product below differs, which proves that these angles can tell the two orders
    // apart.
    const engine::Quaternion expected = engine::Quaternion::AngleAxis(90, engine::Vector3::right()) *
                                        engine::Quaternion::AngleAxis(90, engine::Vector3::forward());
    EXPECT_EQ(object.transform().rotation(), expected);
    const engine::Quaternion xFirst = engine::Quaternion::AngleAxis(90, engine::Vector3::forward()) *
                                      engine::Quaternion::AngleAxis(90, engine::Vector3::right());
    EXPECT_FALSE(object.transform().rotation() == xFirst);
}

}  // namespace
