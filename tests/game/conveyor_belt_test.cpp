/*
 * Steps conveyor belts frame by frame and checks where riding items are placed, when they leave,
 * what the output shelf then lists and which content faults a belt reports. Belt uses blocks that
 * merely record their calls, so the timing can be seen without geometry, while BeltFigures uses
 * real mover and waiter blocks to check how speed and duration follow from each other. In both,
 * GetBlocks runs after the child blocks are attached, and the duration a test wants is set after
 * that.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/conveyor/conveyor_system.hpp"
#include "game/conveyor/mover_block.hpp"
#include "game/conveyor/waiter_block.hpp"
#include "game/support/level_fixture.hpp"

namespace {

// Remembers every placement the belt asks of it.
class RecordingBlock : public BaseConveyorBlock {
public:
    // The same value for each block gives them equal weight, so three blocks get a third of the
    // ride each.
    float unit = 1;
    // Item pointers serve as identities and are not followed, since an item may be gone by the
    // time the list is read.
    std::vector<std::pair<ConveyorTransportable*, float>> calls;

    float GetUnitDuration() const override { return unit; }
    void Process(float progress, ConveyorTransportable& item) override {
        calls.emplace_back(&item, progress);
    }
};

// The belt's content faults as the content check prints them after the object path.
std::vector<std::string> FaultsOf(const ConveyorSystem& belt) {
    engine::DataFaults faults;
    belt.CheckData(faults);
    std::vector<std::string> texts;
    // Joins field and message, as in "_duration: must be greater than 0, is 0".
    for (const auto& fault : faults) texts.push_back(fault.field + ": " + fault.message);
    return texts;
}

// A belt of three recording blocks with a 6 s ride, whose output display is a shelf.
class Belt : public LevelFixture {
protected:
    void SetUp() override {
        // InsertItem refuses a template without a ConveyorTransportable, so the catalogue's
        // templates get one before the tests insert their clones.
        for (auto& item : items.Items) item.staticTemplate->AddComponent<ConveyorTransportable>();
        Open(1);
        shelf = &engine::GameObject::Create("Shelf").AddComponent<InventoryRenderer>();
        shelf->Construct(level, &items, &save);
        beltObject = &engine::GameObject::Create("Belt");
        belt = &beltObject->AddComponent<ConveyorSystem>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& child = engine::GameObject::Create("Block" + std::to_string(i));
            // Children are attached in creation order, which makes Block0 to Block2 the belt's
            // blocks 0 to 2.
            child.transform().SetParent(&beltObject->transform());
            blocks.push_back(&child.AddComponent<RecordingBlock>());
        }
        belt->inventoryRenderer = *shelf;
        belt->Construct(&items, level, &save);
        belt->GetBlocks();
        // GetBlocks works out a duration from the speed while the belt is not timed by its
        // duration, so the 6 s have to be set after it.
        belt->SetDuration(6);
        engine.Step(kDt);
    }

    // Runs the given time as one single frame. The records are cleared first, so afterwards they
    // hold the calls of that frame alone.
    void Step(float seconds) {
        for (RecordingBlock* block : blocks) block->calls.clear();
        engine.Step(seconds);
    }

    // The one block placement of the last frame: (block index, progress).
    std::pair<int, float> LastPlacement() const {
        // An index of -1 means that no block was called. A second call in the same frame fails the
        // expectation below.
        std::pair<int, float> found{-1, 0};
        for (size_t i = 0; i < blocks.size(); ++i) {
            for (const auto& call : blocks[i]->calls) {
                EXPECT_EQ(found.first, -1) << "more than one placement";
                found = {static_cast<int>(i), call.second};
            }
        }
        return found;
    }

    // at() throws for an index past the last item. The plain pointer is good only until the item
    // is destroyed.
    ConveyorTransportable* Riding(size_t index) const { return belt->ItemsOnBelt().at(index).Item.get(); }

    // Half a second is exact in binary, so repeated steps add up without rounding and twelve of
    // them make exactly 6 s.
    static constexpr float kDt = 0.5f;
    InventoryRenderer* shelf = nullptr;
    engine::GameObject* beltObject = nullptr;
    ConveyorSystem* belt = nullptr;
    std::vector<RecordingBlock*> blocks;
};

TEST_F(Belt, EachBlockGetsAnEqualShareOfTheRide) {
    ASSERT_EQ(belt->Blocks().size(), 3u);
    // The find takes the counter's value before the insertion as its index, hence the ItemIndex of
    // 2 on the shelf below.
    level->SetLevelPieces(2);
    ASSERT_TRUE(belt->InsertItem("VasePiece"));
    engine::LogCapture log;
    struct Case {
        float at;  // seconds since insertion
        int block;
        float progress;
    };
    // Each block has 6 / 3 = 2 s. At 3.0 s the ride is 3 / 2 = 1.5 blocks along, so block 1 is at
    // 0.5. On an inner border, such as 2.0 s, the next block starts at 0 and the previous one is
    // not placed at 1.
    const Case cases[] = {{0.5f, 0, 0.25f}, {1.5f, 0, 0.75f}, {2.0f, 1, 0.0f},
                          {3.0f, 1, 0.5f},  {4.0f, 2, 0.0f},  {5.5f, 2, 0.75f}};
    float now = 0;
    for (const Case& c : cases) {
        while (now < c.at) {
            Step(kDt);
            now += kDt;
        }
        const auto [block, progress] = LastPlacement();
        EXPECT_EQ(block, c.block) << "at t + " << c.at;
        EXPECT_NEAR(progress, c.progress, 1e-5f) << "at t + " << c.at;
        EXPECT_EQ(belt->ItemsOnBelt().size(), 1u);
    }
    EXPECT_TRUE(shelf->itemList.empty());

    Step(kDt);  // t + 6
    // The end of the ride has no next block, so the last one is placed at 1 and the item leaves in
    // that same frame.
    EXPECT_EQ(LastPlacement(), (std::pair<int, float>{2, 1.0f}));
    EXPECT_TRUE(belt->ItemsOnBelt().empty());
    ASSERT_EQ(shelf->itemList.size(), 1u);
    EXPECT_EQ(shelf->itemList[0].ItemId, "vasepiece");
    EXPECT_EQ(shelf->itemList[0].ItemIndex, 2);
    EXPECT_TRUE(log.Contains("Item exited: VasePieceVisual(Clone) (ConveyorTransportable)"));

    Step(kDt);
    EXPECT_EQ(LastPlacement().first, -1);
}

TEST_F(Belt, PieceCounterRisesForEveryFindButTrash) {
    struct Case {
        const char* id;
        int shownIndex;
        int piecesAfter;
    };
    level->SetLevelPieces(3);
    // The index shown is the counter before the insertion. The first Can shows 3 and leaves it at
    // 3, so VasePiece shows 3 too and raises it to 4; soil shows 4 and raises it to 5, where the
    // last Can leaves it.
    for (const Case c : {Case{"Can", 3, 3}, Case{"VasePiece", 3, 4}, Case{"soil", 4, 5}, Case{"Can", 5, 5}}) {
        ASSERT_TRUE(belt->InsertItem(c.id)) << c.id;
        // New items are added at the end of the list, so the last entry is the one just inserted.
        auto* visual = Riding(belt->ItemsOnBelt().size() - 1)->GetComponent<BackpackItem>();
        EXPECT_EQ(visual->currentIndex, c.shownIndex) << c.id;
        EXPECT_EQ(visual->currentItemId, DataObjects::ToLowerId(c.id));
        EXPECT_EQ(level->levelPieces(), c.piecesAfter) << c.id;
    }
}

// A stored counter at the int limit (an edited save) stays there.
TEST_F(Belt, PieceCounterStopsAtTheIntLimit) {
    level->SetLevelPieces(std::numeric_limits<int>::max());
    ASSERT_TRUE(belt->InsertItem("VasePiece"));
    // Adding one here would overflow a signed int, which is undefined. The insertion itself still
    // succeeds.
    EXPECT_EQ(level->levelPieces(), std::numeric_limits<int>::max());
}

TEST_F(Belt, UnknownIdSpawnsNothing) {
    const int objects = engine.activeScene().objectCount();
    EXPECT_FALSE(belt->InsertItem("Nugget"));
    // The same number of objects shows that no clone was made for the unknown id.
    EXPECT_EQ(engine.activeScene().objectCount(), objects);
    EXPECT_TRUE(belt->ItemsOnBelt().empty());
    EXPECT_EQ(level->levelPieces(), 0);
}

TEST_F(Belt, TwoFindsOfOneFrameLeaveTogetherInInsertionOrder) {
    int exits = 0;
    belt->OnItemExit.Add([&] { ++exits; });
    std::vector<std::string> exited;
    belt->OnItemExited().Add([&](ConveyorTransportable& item) {
        // The id has to be read inside the handler, because the item is destroyed at the end of
        // the frame.
        exited.push_back(item.GetComponent<BackpackItem>()->currentItemId);
    });
    ASSERT_TRUE(belt->InsertItem("Key"));
    ASSERT_TRUE(belt->InsertItem("Soil"));
    EXPECT_FALSE(belt->IsStuck());
    // Eleven steps make 5.5 s, the last frame before the end of the ride. Both items are then on
    // block 2, and the twelfth step takes both off.
    for (int i = 0; i < 11; ++i) Step(kDt);
    EXPECT_EQ(belt->ItemsOnBelt().size(), 2u);
    EXPECT_EQ(blocks[2]->calls.size(), 2u);
    Step(kDt);
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(exited, (std::vector<std::string>{"key", "soil"}));
    ASSERT_EQ(shelf->itemList.size(), 2u);
    EXPECT_EQ(shelf->itemList[0].ItemId, "key");
    EXPECT_EQ(shelf->itemList[1].ItemId, "soil");
    EXPECT_FALSE(belt->IsStuck());
}

TEST_F(Belt, KeepsMovingWhileTheGameIsPaused) {
    // At scale 0 scaled time stands still, so a belt that moves has to be running on unscaled
    // time.
    engine::Time::setTimeScale(0);
    ASSERT_TRUE(belt->InsertItem("Key"));
    // 3 s at 2 s for each block is 1.5 blocks, hence block 1 at 0.5.
    Step(3);
    EXPECT_EQ(LastPlacement(), (std::pair<int, float>{1, 0.5f}));
    Step(3);
    EXPECT_TRUE(belt->ItemsOnBelt().empty());
    EXPECT_EQ(shelf->itemList.size(), 1u);
    // The scale is a global setting and would otherwise carry over into later tests.
    engine::Time::setTimeScale(1);
}

TEST_F(Belt, ExitedItemsAreDestroyedAtTheEndOfTheFrame) {
    ASSERT_TRUE(belt->InsertItem("Key"));
    // A Ref becomes false once its object is destroyed, which a plain pointer could not show.
    engine::Ref<ConveyorTransportable> item = *Riding(0);
    Step(6);
    EXPECT_FALSE(item);
}

TEST_F(Belt, PublicExitTakesAnItemOffAtOnce) {
    ASSERT_TRUE(belt->InsertItem("Key"));
    ASSERT_TRUE(belt->InsertItem("Soil"));
    ConveyorTransportable* soil = Riding(1);
    int exited = 0;
    belt->OnItemExited().Add([&](ConveyorTransportable& item) {
        EXPECT_EQ(&item, soil);
        ++exited;
    });
    // No frame is stepped in this test, so the event and the shelf entry have to come from this
    // call itself.
    belt->Exit(*soil);
    EXPECT_EQ(exited, 1);
    ASSERT_EQ(belt->ItemsOnBelt().size(), 1u);
    EXPECT_EQ(Riding(0)->GetComponent<BackpackItem>()->currentItemId, "key");
    ASSERT_EQ(shelf->itemList.size(), 1u);
    EXPECT_EQ(shelf->itemList[0].ItemId, "soil");
    // The object still exists, since exited items are destroyed at the end of a frame and none has
    // ended. The belt no longer lists it, so neither the event nor the shelf entry is repeated.
    belt->Exit(*soil);  // no longer riding
    EXPECT_EQ(exited, 1);
    EXPECT_EQ(shelf->itemList.size(), 1u);
}

TEST_F(Belt, RidingItemsAreFrozen) {
    engine::GameObject& crate = engine::GameObject::Create("Crate");
    crate.AddComponent<BackpackItem>();
    auto& transportable = crate.AddComponent<ConveyorTransportable>();
    engine::GameObject& part = engine::GameObject::Create("Part");
    part.transform().SetParent(&crate.transform());
    // The body sits on a child, so the belt has to look through the whole hierarchy of the item.
    // It switches off the collider next to a body and leaves the one on the crate enabled.
    auto& body = part.AddComponent<engine::Rigidbody>();
    auto& collider = part.AddComponent<engine::BoxCollider>();
    auto& loose = crate.AddComponent<engine::BoxCollider>();  // no body of its own object
    belt->Insert(transportable);
    EXPECT_TRUE(body.isKinematic);
    EXPECT_FALSE(collider.enabled());
    EXPECT_TRUE(loose.enabled());
}

TEST_F(Belt, AnItemDestroyedWhileRidingIsDropped) {
    ASSERT_TRUE(belt->InsertItem("Key"));
    ASSERT_TRUE(belt->InsertItem("Soil"));
    // Destroys the object behind the belt's back while the belt still lists it. The next frame
    // drops the entry without an exit, so the key does not reach the shelf.
    engine.DestroyImmediate(Riding(0)->gameObject());
    Step(kDt);
    ASSERT_EQ(belt->ItemsOnBelt().size(), 1u);
    Step(6);
    ASSERT_EQ(shelf->itemList.size(), 1u);
    EXPECT_EQ(shelf->itemList[0].ItemId, "soil");
}

TEST_F(Belt, WithoutAnOutputDisplayTheFindIsLostWithAWarning) {
    // A missing display does not hold the item back: it leaves on time, the event fires, and the
    // warning gives its id in lower case.
    belt->inventoryRenderer = nullptr;
    int exits = 0;
    belt->OnItemExit.Add([&] { ++exits; });
    ASSERT_TRUE(belt->InsertItem("Key"));
    engine::LogCapture log;
    Step(6);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(belt->ItemsOnBelt().empty());
    EXPECT_TRUE(log.Contains("Conveyor belt has no output display, the find is lost: key"));
}

TEST_F(Belt, AFaultyBeltLogsOneErrorAndHoldsItsItems) {
    struct Case {
        bool blocks;
        float duration;
        const char* fault;
    };
    const Case cases[] = {
        {false, 6, "_blocks: the belt has no blocks"},
        {true, 0, "_duration: must be greater than 0, is 0"},
        {true, -2, "_duration: must be greater than 0, is -2"},
    };
    for (const Case& c : cases) {
        engine::GameObject& object = engine::GameObject::Create("Faulty");
        auto& faulty = object.AddComponent<ConveyorSystem>();
        faulty.Construct(&items, level, &save);
        faulty.inventoryRenderer = *shelf;
        if (c.blocks) {
            engine::GameObject& child = engine::GameObject::Create("Block");
            child.transform().SetParent(&object.transform());
            child.AddComponent<RecordingBlock>();
            faulty.GetBlocks();
        }
        faulty.SetDuration(c.duration);
        // Insertion works on a faulty belt as well; the fault shows once the belt is stepped.
        ASSERT_TRUE(faulty.InsertItem("Key")) << c.fault;
        engine::LogCapture log;
        // Twenty frames of 0.5 s are 10 s, longer than the 6 s ride of the first case. They also
        // show that the error is logged once and not in each frame.
        for (int i = 0; i < 20; ++i) Step(kDt);
        std::vector<std::string> errors;
        for (const auto& line : log.lines())
            if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
        std::string error = "Conveyor belt Faulty does nothing: ";
        error += c.fault;
        EXPECT_EQ(errors, (std::vector<std::string>{error}));
        EXPECT_EQ(faulty.ItemsOnBelt().size(), 1u) << c.fault;
        // The runtime error and the content check must use the same words, so the check's first
        // fault is compared with the text of the log.
        EXPECT_EQ(FaultsOf(faulty).front(), c.fault);
        // Removes this belt so that it is not stepped along with the next case's.
        engine.DestroyImmediate(object);
    }
    EXPECT_TRUE(shelf->itemList.empty());
}

TEST_F(Belt, CheckDataNamesEveryFaultyField) {
    EXPECT_TRUE(FaultsOf(*belt).empty());
    engine::GameObject& child = engine::GameObject::Create("Short");
    child.transform().SetParent(&beltObject->transform());
    auto& mover = child.AddComponent<MoverBlock>();
    // A path needs a start and an end, so a single waypoint is a fault. This child is the belt's
    // fourth block and is reported as _blocks[3].
    mover.SetWaypoints({engine::GameObject::Create("Only").transform()});
    belt->GetBlocks();
    belt->SetDuration(0);
    belt->SetSpeed(-1);
    belt->inventoryRenderer = nullptr;
    EXPECT_EQ(FaultsOf(*belt), (std::vector<std::string>{
                                   "_blocks[3]: _waypoints: needs at least two waypoints, has 1",
                                   "_duration: must be greater than 0, is 0",
                                   "_conveyorSpeed: must be greater than 0, is -1",
                                   "inventoryRenderer: is not set",
                               }));
    // A belt timed by its duration works out its own speed.
    belt->SetDurationBased(true);
    // Four faults become three, because the speed of -1 no longer counts.
    EXPECT_EQ(FaultsOf(*belt).size(), 3u);
}

TEST_F(Belt, TemplatesThatCannotRideAreRefused) {
    AddItem("Pebble", DataObjects::ItemType::Relic, 0.5f, 0);  // its template has no ConveyorTransportable
    const int objects = engine.activeScene().objectCount();
    engine::LogCapture log;
    EXPECT_FALSE(belt->InsertItem("Pebble"));
    // Lets a frame end before the objects are counted, so that a refused clone awaiting
    // destruction is gone by then.
    engine.Step(kDt);
    EXPECT_EQ(engine.activeScene().objectCount(), objects);
    EXPECT_TRUE(log.Contains(
        "Item template cannot ride a belt (needs BackpackItem and ConveyorTransportable): pebble"));
    EXPECT_TRUE(belt->ItemsOnBelt().empty());
    EXPECT_EQ(level->levelPieces(), 0);
}

// Mover lengths 3 and 5 and a 2 s hold.
class BeltFigures : public LevelFixture {
protected:
    // The movers make a path of 3 + 5 = 8, with the hold between them as block 1. The figures in
    // the tests below follow from that 8 and the 2 s hold.
    void SetUp() override {
        Open(1);
        engine::GameObject& object = engine::GameObject::Create("Belt");
        belt = &object.AddComponent<ConveyorSystem>();
        AddMover(object, 3);
        engine::GameObject& hold = engine::GameObject::Create("Hold");
        hold.transform().SetParent(&object.transform());
        hold.AddComponent<WaiterBlock>().SetDuration(2);
        AddMover(object, 5);
    }

    // Sets two waypoints the given length apart along z. Recalculate comes after them, because the
    // mover takes its length from the waypoints.
    void AddMover(engine::GameObject& parent, float length) {
        engine::GameObject& object = engine::GameObject::Create("Mover");
        object.transform().SetParent(&parent.transform());
        auto& mover = object.AddComponent<MoverBlock>();
        engine::GameObject& from = engine::GameObject::Create("From");
        engine::GameObject& to = engine::GameObject::Create("To");
        to.transform().SetPosition({0, 0, length});
        mover.SetWaypoints({from.transform(), to.transform()});
        mover.Recalculate();
    }

    ConveyorSystem* belt = nullptr;
};

TEST_F(BeltFigures, SpeedFollowsTheDurationLeftAfterTheHolds) {
    belt->GetBlocks();
    struct Case {
        float duration;
        float speed;
        const char* warning;  // null: none
    };
    // Speed is the path divided by the time left after the holds: 8 / (6 - 2) = 2 and 8 / (10 - 2)
    // = 1. At 2 s nothing is left and at 0.5 s the rest is -1.5, so the belt keeps its old speed
    // and warns, giving that rest as the missing seconds.
    const Case cases[] = {{6, 2, nullptr},
                          {10, 1, nullptr},
                          {2, 1, "Not enough duration for the conveyor system! Missing 0 seconds."},
                          {0.5f, 1, "Not enough duration for the conveyor system! Missing -1.5 seconds."}};
    for (const Case& c : cases) {
        // Puts the speed back for each case, so that a case without time for the path shows the 1
        // it started with.
        belt->SetSpeed(1);
        belt->SetDuration(c.duration);
        engine::LogCapture log;
        belt->UpdateSpeed();
        EXPECT_FLOAT_EQ(belt->Speed(), c.speed) << c.duration;
        EXPECT_FLOAT_EQ(belt->BeltSpeed(), c.speed) << c.duration;
        if (c.warning) {
            EXPECT_TRUE(log.Contains(c.warning)) << c.duration;
        } else {
            EXPECT_TRUE(log.lines().empty()) << c.duration;
        }
    }
}

TEST_F(BeltFigures, TotalDurationDividesOnlyThePathBySpeed) {
    belt->GetBlocks();  // not duration based: the duration follows the speed of 1
    ASSERT_EQ(belt->Blocks().size(), 3u);
    EXPECT_EQ(belt->Blocks()[1]->name(), "Hold");
    // The path takes 8 / 1 = 8 s and the hold adds its fixed 2 s.
    EXPECT_FLOAT_EQ(belt->Duration(), 10);
    // Speed shortens only the path: 8 / 2 + 2 = 6, and 8 / 4 + 2 = 4 on the next line.
    EXPECT_FLOAT_EQ(belt->GetTotalDuration(2), 6);
    EXPECT_FLOAT_EQ(belt->GetTotalDuration(4), 4);

    belt->SetSpeed(2);
    belt->UpdateDuration();
    EXPECT_FLOAT_EQ(belt->Duration(), 6);

    belt->SetDurationBased(true);
    belt->SetDuration(4);
    // For a belt timed by its duration, the 4 s stay as set and the speed follows: 8 / (4 - 2) =
    // 4.
    belt->UpdateDurationSpeed();
    EXPECT_FLOAT_EQ(belt->Speed(), 4);
    EXPECT_FLOAT_EQ(belt->Duration(), 4);
}

}  // namespace
