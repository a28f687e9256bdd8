/*
 * Follows money from a pile on the ground to the player's balance. MoneyPile saves its amount,
 * draws one note per whole 20 coins and, when the player enters its trigger, credits the full
 * amount at once while FlyingMoney carries the notes across for about a second. The label catches
 * up over time and the balance does not wait for it, so tests step frames before reading text but
 * check money straight away. Threshold piles, which switch whole objects on by amount, are covered
 * near the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/component_registry.hpp"
#include "engine/core/random.hpp"
#include "engine/flow/tweens.hpp"
#include "engine/media/grid.hpp"
#include "engine/media/renderer.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/museum/collect_money_renderer.hpp"
#include "game/museum/flying_money.hpp"
#include "game/museum/money_pile.hpp"
#include "game/support/level_fixture.hpp"
#include "game/ui/collect_money_display_text.hpp"

namespace {

constexpr float kDt = 1.0f / 60;
// Three different sides, so that a mix-up of axes in the grid shows up in the positions.
const engine::Vector3 kNoteSize{0.6f, 0.1f, 0.3f};

void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The engine does not register renderers for cloning yet; the notes need one for their size.
void EnsureRendererClones() {
    auto& registry = engine::ComponentRegistry::Instance();
    // The registry is shared by the whole process and this runs for each test, so an existing
    // entry is left alone.
    if (registry.Find(std::type_index(typeid(engine::Renderer)))) return;
    registry.Register<engine::Renderer>(
        "Renderer", [](engine::Renderer& to, const engine::Renderer& from, const engine::CloneMap&) {
            // Mesh, scale and centre carry the size of the note, which the pile uses for its cell
            // size; without them the cloned notes would lack it.
            to.mesh = from.mesh;
            to.meshScale = from.meshScale;
            to.meshCenter = from.meshCenter;
            to.SetSharedMaterial(from.sharedMaterial());
        });
}

// A pile (number 7, 20 per object, 3 x 6 per layer) with its label, a money note template
// and a player standing away from the pile's trigger.
class MoneyPileTest : public LevelFixture {
protected:
    MoneyPileTest() {
        EnsureRendererClones();
        engine::GameObject& note = engine.CreateGameObject("MoneyNote", templates);
        note.AddComponent<engine::Renderer>().meshScale = kNoteSize;
        noteTemplate = &note.transform();
    }

    // Not part of the constructor, so that a test can first store an amount or a balance for the
    // pile to find. The references between the objects are filled in before the pile's Construct
    // and before the first step.
    void Build() {
        Open(1);
        engine::GameObject& labelObject = engine::GameObject::Create("PileLabel");
        label = &labelObject.AddComponent<engine::RichTextLabel>();
        display = &labelObject.AddComponent<CollectMoneyDisplayText>();
        engine::GameObject& pileObject = engine::GameObject::Create("Pile");
        pileObject.AddComponent<engine::BoxCollider>().isTrigger = true;
        grid = &pileObject.AddComponent<engine::Grid>();
        pile = &pileObject.AddComponent<MoneyPile>();
        pile->collectMoneyId = 7;
        pile->_moneyTemplate = noteTemplate;
        pile->_grid = *grid;
        pile->displayText = *display;
        display->Construct(level);
        pile->Construct(game, level, &save);

        player = &engine::GameObject::Create("Player");
        player->SetTag("Player");
        // Ten units off, so the first step does not already collect the pile.
        player->transform().SetPosition({10, 0, 0});
        player->AddComponent<engine::BoxCollider>();
        engine.Step(kDt);  // Start
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
    // Trigger contacts are noticed during a step, so moving the player has no effect until one has
    // run.
    void EnterPile() {
        player->transform().SetPosition({0, 0, 0});
        engine.Step(kDt);
    }
    void LeavePile() {
        player->transform().SetPosition({10, 0, 0});
        engine.Step(kDt);
    }
    // Minus one stands for a missing entry and keeps it apart from a pile stored as empty.
    int Stored() const { return save.GetValue<int>("collect_7", -1); }
    // The references turn false once a note is destroyed, so a test can still ask about notes that
    // have left the pile.
    std::vector<engine::Ref<engine::Transform>> Notes() const {
        std::vector<engine::Ref<engine::Transform>> notes;
        for (engine::Transform* child : pile->transform().children()) notes.emplace_back(*child);
        return notes;
    }

    engine::Transform* noteTemplate = nullptr;
    engine::RichTextLabel* label = nullptr;
    CollectMoneyDisplayText* display = nullptr;
    engine::Grid* grid = nullptr;
    MoneyPile* pile = nullptr;
    engine::GameObject* player = nullptr;
};

TEST_F(MoneyPileTest, AddedMoneyIsStoredDrawnPerWholeObjectAndCounted) {
    Build();
    pile->AddMoney(39);
    // 39 coins make one whole object of 20, and the other 19 are stored but not drawn. One more
    // coin makes 40 and the second note.
    EXPECT_EQ(Stored(), 39);
    EXPECT_EQ(pile->transform().childCount(), 1);
    // One second and a frame, the time after which the label must show the final number.
    Steps(61);
    EXPECT_EQ(label->text, "<sprite index=0> 39");
    EXPECT_TRUE(label->gameObject().activeSelf());
    pile->AddMoney(1);
    EXPECT_EQ(pile->transform().childCount(), 2);
    for (engine::Transform* note : pile->transform().children()) {
        // Notes are turned by up to 4 degrees either way. Angles are read from 0 to 360, so a turn
        // of -4 appears as 356.
        const float turn = note->localEulerAngles().y;
        EXPECT_TRUE(turn <= 4.0f + 1e-3f || turn >= 356.0f - 1e-3f) << turn;
    }
}

TEST_F(MoneyPileTest, ObjectsFillRowsThenRowsThenLayers) {
    Build();
    const engine::Vector3 cell = kNoteSize * MoneyPile::Spacing;
    ExpectNear(grid->cellSize, cell, "cell size from the note's bounds");
    struct Case {
        int index;
        engine::Vector3Int cell;  // column, layer, row
    };
    // With 3 columns and 6 rows a layer holds 18. Index 17 is column 2, row 5; index 18 opens
    // layer 1; index 40 is 4 places into layer 2, so column 1, row 1.
    for (const Case c : {Case{0, {0, 0, 0}}, Case{2, {2, 0, 0}}, Case{3, {0, 0, 1}}, Case{17, {2, 0, 5}},
                         Case{18, {0, 1, 0}}, Case{40, {1, 2, 1}}}) {
        const engine::Vector3 local = pile->GetPositionFor(c.index);
        EXPECT_EQ(pile->vPos, c.cell) << c.index;
        ExpectNear(local, grid->CellToLocal(c.cell), std::to_string(c.index));
    }
    // 380 coins give 19 notes, and the last of them, child 18, lies alone one cell height up.
    pile->AddMoney(19 * 20);
    ExpectNear(pile->transform().GetChild(18).localPosition(), {0, cell.y, 0}, "first of the second layer");
}

TEST_F(MoneyPileTest, StoredAmountIsDrawnAgainAfterARestart) {
    save.SetValue<int>("collect_7", 60);
    Build();
    EXPECT_EQ(pile->transform().childCount(), 3);
    Steps(61);
    EXPECT_EQ(label->text, "<sprite index=0> 60");
}

TEST_F(MoneyPileTest, EnteringCreditsTheWholeAmountAtOnceAndFliesEveryNote) {
    save.SetValue<int>("Money", 5);
    Build();
    pile->AddMoney(120);
    const auto notes = Notes();
    ASSERT_EQ(notes.size(), 6u);
    bool tweenCompleted = false;
    // A tween is still running on a note when the note is destroyed. It must end with the note and
    // not report completion.
    engine::Tweens::ScaleY(*notes[0], 3, 5).OnComplete([&] { tweenCompleted = true; });
    std::vector<engine::Vector3> before;
    for (const auto& note : notes) before.push_back(note->position());

    EnterPile();
    // 5 plus the 120 of the pile, credited in the frame of entry while all six notes are still to
    // fly.
    EXPECT_EQ(game->Money(), 125);
    EXPECT_TRUE(pile->isGrabbing());
    // Half a second in, the notes must still exist and have moved from where they lay.
    Steps(30);
    for (size_t i = 0; i < notes.size(); ++i) {
        ASSERT_TRUE(notes[i]) << i;
        EXPECT_GT(engine::Vector3::Distance(notes[i]->position(), before[i]), 0.01f) << i;
    }
    LeavePile();
    EnterPile();  // a second entry during the flight starts nothing
    EXPECT_EQ(game->Money(), 125);

    Steps(30);
    EXPECT_FALSE(pile->isGrabbing());
    // The references are empty now, so the notes were destroyed and not just taken out of the
    // pile.
    for (const auto& note : notes) EXPECT_FALSE(note);
    EXPECT_EQ(pile->transform().childCount(), 0);
    EXPECT_EQ(Stored(), 0);
    EXPECT_FALSE(tweenCompleted);
    Steps(61);
    EXPECT_EQ(label->text, "<sprite index=0> 0");
    // An emptied pile hides its label once the count has run down to 0.
    EXPECT_FALSE(label->gameObject().activeSelf());
    EXPECT_EQ(game->Money(), 125);
}

TEST_F(MoneyPileTest, MoneyAddedDuringAGrabStaysForTheNextGrab) {
    Build();
    pile->AddMoney(120);
    EnterPile();
    EXPECT_EQ(game->Money(), 120);
    Steps(10);
    pile->AddMoney(6);
    Steps(10);
    pile->AddMoney(40);
    // 6 + 40 = 46 coins make two whole notes. The count of 2 also shows that the flying notes are
    // no longer children of the pile.
    EXPECT_EQ(pile->transform().childCount(), 2);  // the new money, beside the flying notes
    // Together with the steps above this passes the one second of the grab. Its end must not clear
    // the 46 coins that came in meanwhile.
    Steps(45);
    EXPECT_FALSE(pile->isGrabbing());
    EXPECT_EQ(Stored(), 46);
    EXPECT_EQ(pile->transform().childCount(), 2);
    Steps(61);
    EXPECT_TRUE(label->gameObject().activeSelf());
    EXPECT_EQ(label->text, "<sprite index=0> 46");

    LeavePile();
    EnterPile();
    // 120 from the first grab and 46 from the second.
    EXPECT_EQ(game->Money(), 166);
    Steps(62);
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(pile->transform().childCount(), 0);
}

// A stored amount may be anything (a hand-edited save loads); money stops at the int limit.
TEST_F(MoneyPileTest, AnyStoredAmountDrawsABoundedPileAndMoneyStopsAtTheLimit) {
    constexpr int kMax = std::numeric_limits<int>::max();
    save.SetValue<int>("collect_7", kMax - 5);
    save.SetValue<int>("Money", kMax - 100);
    Build();
    EXPECT_EQ(pile->transform().childCount(), MoneyPile::kMaxNotes);
    Steps(61);
    EXPECT_EQ(label->text, "<sprite index=0> " + std::to_string(kMax - 5));
    pile->AddMoney(kMax);
    // Adding to an amount 5 short of the limit must stop there; plain int addition would overflow.
    EXPECT_EQ(Stored(), kMax);
    EXPECT_EQ(pile->transform().childCount(), MoneyPile::kMaxNotes);
    EnterPile();
    EXPECT_EQ(game->Money(), kMax);
    EXPECT_EQ(Stored(), 0);
    EXPECT_TRUE(game->RemoveMoney(kMax));
    EXPECT_EQ(game->Money(), 0);
    // One above the lowest int, so taking 10 away has to stop at the lower limit as well.
    save.SetValue<int>("Money", std::numeric_limits<int>::min() + 1);
    game->AddMoney(-10);
    EXPECT_EQ(game->Money(), std::numeric_limits<int>::min());
    struct Case {
        int money, perObject, notes;
    };
    // 39 by 20 rounds down to 1. Negative amounts draw nothing, and neither does a size of zero or
    // less, which must not reach the division.
    for (const Case c : {Case{39, 20, 1}, Case{-40, 20, 0}, Case{100, 0, 0}, Case{100, -5, 0},
                         Case{kMax, 1, MoneyPile::kMaxNotes}})
        EXPECT_EQ(MoneyPile::NotesFor(c.money, c.perObject), c.notes) << c.money << " per " << c.perObject;
}

TEST_F(MoneyPileTest, AnEmptyPileStillBlocksGrabsForOneSecond) {
    Build();
    // The entry takes one frame. After 30 more the grab is still on, and after another 31 the full
    // second has passed.
    EnterPile();
    EXPECT_EQ(game->Money(), 0);
    EXPECT_TRUE(pile->isGrabbing());
    Steps(30);
    EXPECT_TRUE(pile->isGrabbing());
    Steps(31);
    EXPECT_FALSE(pile->isGrabbing());
}

TEST_F(MoneyPileTest, FlightDrawsItsRandomsInOrderAndEndsAboveTheCollector) {
    Build();
    engine::GameObject& note = engine::GameObject::Create("Note");
    note.transform().SetPosition({1, 2, 3});
    const float range = 4;
    const float spin = 2;

    // Draws the same numbers the flight will draw, in the same order: the spin direction, then x,
    // z, y and the stagger. Reordering the draws in the constructor changes the path and fails
    // here.
    engine::Random::InitState(1234);
    const engine::Vector3 u = engine::Random::insideUnitSphere();
    const float dx = engine::Random::value();
    const float dz = engine::Random::value();
    const float dy = engine::Random::value();
    const float stagger = engine::Random::value() * 0.4f;
    // The same seed again, right before the flight is built, so that nothing else takes a number
    // in between.
    engine::Random::InitState(1234);
    FlyingMoney flight(player->transform(), note.transform(), range, spin);

    EXPECT_FLOAT_EQ(flight.stagger(), stagger);
    // A note gets through its flight early by its stagger: with 0.2, a progress of 0.3 becomes 0.3
    // / 0.8 = 0.375. The result is capped at 1.
    EXPECT_FLOAT_EQ(flight.StaggerProgress(0.3f), 0.3f / (1 - stagger));
    EXPECT_FLOAT_EQ(flight.StaggerProgress(5), 1);
    const engine::Vector3 start{1, 2, 3};
    // The middle point lies up to half the range to either side and up to the full range above the
    // start: with 4, from -2 to 2 in x and z and from 0 to 4 in y.
    const engine::Vector3 arc =
        start + engine::Vector3{dx * range - range / 2, dy * range, dz * range - range / 2};
    const engine::Vector3 end = player->transform().position() + engine::Vector3::up();
    ExpectNear(flight.GetPositionAt(0), start, "start");
    // At half way the first leg stands at 0.5 but the second at 0.25, so this is not a plain
    // quadratic curve, which would use 0.5 for both.
    const engine::Vector3 a = engine::Vector3::LerpUnclamped(start, arc, 0.5f);
    const engine::Vector3 b = engine::Vector3::LerpUnclamped(arc, end, 0.25f);
    ExpectNear(flight.GetPositionAt(0.5f), engine::Vector3::LerpUnclamped(a, b, 0.5f), "midway");
    ExpectNear(flight.GetPositionAt(1), end, "end");

    flight.SetProgress(2);
    ExpectNear(note.transform().position(), end, "riding at the end");
    EXPECT_EQ(note.transform().rotation(), engine::Quaternion::Euler(u * 360.0f * spin));
    // The end point is read from the collector each time: one unit above its new place at (-3, 0,
    // 4) is (-3, 1, 4).
    player->transform().SetPosition({-3, 0, 4});
    flight.SetProgress(2);
    ExpectNear(note.transform().position(), {-3, 1, 4}, "following the collector");
}

TEST_F(MoneyPileTest, ThresholdPilesShowTheLargestThresholdReached) {
    Open(1);
    auto& renderer = engine::GameObject::Create("Piles").AddComponent<CollectMoneyRenderer>();
    std::vector<engine::GameObject*> piles;
    for (const char* name : {"Small", "Medium", "Large"}) {
        piles.push_back(&engine::GameObject::Create(name));
        renderer.piles.emplace_back(*piles.back());
    }
    struct Case {
        std::vector<int> thresholds;
        int money;
        int shown;  // -1: none
    };
    // The largest threshold not above the amount wins by its value and not by its place in the
    // list: with {100, 0, 500} and 50 coins the second pile shows. Below all thresholds none does.
    for (const Case& c :
         {Case{{0, 100, 500}, 0, -1}, Case{{0, 100, 500}, 99, 0}, Case{{0, 100, 500}, 100, 1},
          Case{{0, 100, 500}, 700, 2}, Case{{100, 0, 500}, 50, 1}, Case{{50, 100, 500}, 20, -1}}) {
        renderer.thresholds = c.thresholds;
        level->SetMoneyToCollect(c.money);
        renderer.Construct(level);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(piles[static_cast<size_t>(i)]->activeSelf(), i == c.shown) << c.money << " pile " << i;
    }
    renderer.thresholds = {0, 100, 500};
    // After the cases, a change in the level alone must switch the piles, with no further
    // Construct.
    level->SetMoneyToCollect(0);
    level->AddMoneyToCollect(100);
    EXPECT_TRUE(piles[1]->activeSelf());
}

}  // namespace

namespace {

// A failed or cut-short write between the credit and the emptying would keep the money twice.
TEST_F(MoneyPileTest, CollectingCreditsAndEmptiesThePileInOneWrite) {
    Build();
    pile->AddMoney(60);
    // Drops the batch written by AddMoney, so the search below finds what the grab wrote.
    save.batches.clear();
    EnterPile();
    const auto credit = std::find_if(save.batches.begin(), save.batches.end(), [](const auto& batch) {
        return std::find(batch.begin(), batch.end(), "Money") != batch.end();
    });
    ASSERT_NE(credit, save.batches.end());
    // Exactly these two keys in one batch; a balance saved alone, or with the pile emptied in a
    // later batch, fails.
    EXPECT_EQ(*credit, (std::vector<std::string>{"Money", "collect_7"}));
    EXPECT_EQ(game->Money(), 60);
    EXPECT_EQ(Stored(), 0);
}

}  // namespace
