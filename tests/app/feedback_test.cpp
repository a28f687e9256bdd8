/*
 * Checks how changes in the game's state become feedback. The tracker compares each snapshot with
 * the previous one and returns events with a kind, an amount and a place. The effects object turns
 * such events into floating texts, bursts and a banner that age as time advances, and a lookup
 * gives each kind its sound. The first snapshot a tracker sees raises nothing, so tests observe a
 * baseline before the change they are interested in.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/frontend/feedback.hpp"

using namespace app::frontend;

namespace {

// The common starting state; cases change a copy, so a difference from it is exactly what the case
// did.
FeedbackSnapshot Base() {
    FeedbackSnapshot s;
    s.level = 1;
    s.money = 100;
    s.backpack = 2;
    s.capacity = 5;
    s.soilLeft = 10;
    s.exhibit = {0, 0, -10};
    s.player = {1, 0, 2};
    s.piles = {{1, 60, {-0.6f, 0, -14.6f}}};
    return s;
}

std::vector<FeedbackKind> Kinds(const std::vector<FeedbackEvent>& events) {
    std::vector<FeedbackKind> kinds;
    for (const FeedbackEvent& e : events) kinds.push_back(e.kind);
    return kinds;
}

TEST(FeedbackTracker, EachModelChangeRaisesItsAnswer) {
    using K = FeedbackKind;
    struct Case {
        const char* label;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(FeedbackSnapshot&);
        std::vector<K> expected;
    };
    // One backpack change means different things depending on what moved with it. A loss alone is
    // a clean, a loss with more trash is a trip to the bin, and a loss with a new exhibit piece is
    // a donation. A gain together with the key is reported as the key alone. The expected lists
    // also fix the order of events.
    const Case cases[] = {
        {"nothing changed", [](FeedbackSnapshot&) {}, {}},
        {"a cell dug and its find",
         [](FeedbackSnapshot& s) { s.soilLeft--, s.backpack++; },
         {K::Dig, K::Find}},
        {"the key, not a find", [](FeedbackSnapshot& s) { s.hasKey = true, s.backpack++; }, {K::Key}},
        {"cleaned", [](FeedbackSnapshot& s) { s.backpack--; }, {K::Clean}},
        {"trash to the bin", [](FeedbackSnapshot& s) { s.backpack--, s.trash++; }, {K::Trash}},
        {"a donation is a piece, not a clean",
         [](FeedbackSnapshot& s) { s.backpack--, s.exhibitPieces++; },
         {K::ExhibitPiece}},
        {"the last piece completes the level",
         [](FeedbackSnapshot& s) { s.backpack--, s.exhibitPieces++, s.exhibitComplete = true; },
         {K::ExhibitPiece, K::LevelComplete}},
        {"a pile grabbed, money arrives",
         [](FeedbackSnapshot& s) { s.piles[0].money = 0, s.money += 60; },
         {K::MoneyGrabbed, K::MoneyArrived}},
        {"money spent", [](FeedbackSnapshot& s) { s.money -= 25; }, {K::Purchase}},
    };
    for (const Case& c : cases) {
        // A new tracker for each case, so no baseline carries over.
        FeedbackTracker tracker;
        tracker.Observe(Base());
        FeedbackSnapshot next = Base();
        c.change(next);
        EXPECT_EQ(Kinds(tracker.Observe(next)), c.expected) << c.label;
    }
}

TEST(FeedbackTracker, AmountsAndPlacesComeFromTheModels) {
    FeedbackTracker tracker;
    tracker.Observe(Base());
    FeedbackSnapshot next = Base();
    next.piles[0].money = 20;
    next.money = 140;
    const auto events = tracker.Observe(next);
    // The pile drops from 60 to 20 and the purse rises from 100 to 140, so both amounts are 40.
    // The grab is placed at the pile and the arrival at the player.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].amount, 40);
    EXPECT_EQ(events[0].where, Base().piles[0].position);
    EXPECT_EQ(events[1].amount, 40);
    EXPECT_EQ(events[1].where, Base().player);
}

TEST(FeedbackTracker, ANewSceneOrTheFirstLookOnlySetsTheBaseline) {
    FeedbackTracker tracker;
    FeedbackSnapshot loaded = Base();
    loaded.money = 5000;  // a save with money: no "+5000" on start
    EXPECT_TRUE(tracker.Observe(loaded).empty());
    // Compared field by field with the snapshot before, this would be a purchase of 5000 and a
    // finished level. The changed level number makes it a new baseline instead.
    FeedbackSnapshot nextLevel = Base();
    nextLevel.level = 2;
    nextLevel.money = 0;
    nextLevel.exhibitComplete = true;
    EXPECT_TRUE(tracker.Observe(nextLevel).empty());
}

TEST(FeedbackTracker, FinishingTheLastLevelEndsTheGame) {
    for (const bool last : {false, true}) {
        FeedbackTracker tracker;
        FeedbackSnapshot s = Base();
        s.lastLevel = last;
        tracker.Observe(s);
        s.levelsCompleted = 1;
        const auto kinds = Kinds(tracker.Observe(s));
        // Counts the one kind under test, so other events raised by the same change do not matter.
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), FeedbackKind::GameComplete), last ? 1 : 0);
    }
}

TEST(FeedbackEffects, TextsRiseAndGoBurstsFadeBannerTimesOut) {
    FeedbackEffects effects;
    effects.Add({FeedbackKind::MoneyArrived, {1, 0, 1}, 40});
    effects.Add({FeedbackKind::MoneyGrabbed, {0, 0, -14}, 40});
    effects.Add({FeedbackKind::ExhibitPiece, {0, 0, -10}});
    effects.Add({FeedbackKind::LevelComplete, {}});
    ASSERT_EQ(effects.floating().size(), 2u);
    EXPECT_EQ(effects.floating()[0].text, "+40");
    // Both money events carry 40, but the total takes in the arrival alone; counting both would
    // give 80.
    EXPECT_EQ(effects.moneyEarned(), 40);  // a grab is not earned twice
    const float start = FeedbackEffects::FloatPosition(effects.floating()[0]).y;
    effects.Advance(0.6f);
    EXPECT_GT(FeedbackEffects::FloatPosition(effects.floating()[0]).y, start);
    EXPECT_EQ(effects.bursts().size(), 1u);
    EXPECT_GT(effects.bannerShare(), 0.0f);
    // Now 1.7 seconds in, past the life of the texts and the burst.
    effects.Advance(1.1f);
    EXPECT_TRUE(effects.floating().empty());
    EXPECT_TRUE(effects.bursts().empty());
    effects.Advance(FeedbackEffects::BannerLife);
    EXPECT_EQ(effects.bannerShare(), 0.0f);
    // Session time is the sum of the steps: 0.6 + 1.1 + BannerLife.
    EXPECT_NEAR(effects.sessionSeconds(), 1.7f + FeedbackEffects::BannerLife, 1e-4f);
}

TEST(FeedbackSound, EveryAudibleEventHasItsEffect) {
    using K = FeedbackKind;
    for (const K kind : {K::Dig, K::Find, K::Key, K::Clean, K::Trash, K::MoneyArrived, K::Purchase,
                         K::Refused, K::ExhibitPiece, K::LevelComplete})
        EXPECT_FALSE(SoundFor(kind).empty()) << static_cast<int>(kind);
    EXPECT_EQ(SoundFor(K::Refused), "refused");
    // A refused purchase must not sound like a successful one.
    EXPECT_NE(SoundFor(K::Purchase), SoundFor(K::Refused));
    EXPECT_TRUE(SoundFor(K::MoneyGrabbed).empty());  // its money arriving rings once
}

}  // namespace
