/*
 * Tests museum donation zones on a running fixture level: exhibits are rebuilt from saved
 * progress, donations move items from the backpack into an exhibit, and a complete exhibit pays
 * into its money pile once a second. A test opens the level, adds zones and then calls StartLevel,
 * which constructs the zones and piles gathered so far. Stored progress and forced flags have to
 * be in place before that call. Time moves through engine steps, and results are read from the
 * zone, the level's inventory and the save values they share.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/content/content_store.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "game/museum/donate_zone.hpp"
#include "game/museum/money_pile.hpp"
#include "game/museum/museum_item.hpp"
#include "game/support/level_fixture.hpp"

namespace {

// A sixtieth has no exact binary value, so sixty steps can land just short of a second or just
// past it. The tests look after 59 steps, when nothing may be paid yet, and after 61, when the
// first payment must be in.
constexpr float kDt = 1.0f / 60;

// Level 1 of the fixture's catalogue with real donation zones. The exhibit template "vase"
// has five pieces authored out of height order, two of them at the same height.
class Museum : public LevelFixture {
protected:
    Museum() {
        levels.baseYield = 10;
        levels.relicMultiplier = 0.5f;
        exhibit = &MakeExhibit("vase", {0.3f, 0.1f, 0.4f, 0.1f, 0.2f});
    }

    // Piece names carry the index in the heights list, which is also the child order, so a test
    // can tell child order from height order. An empty list gives an exhibit without pieces.
    MuseumItem& MakeExhibit(const std::string& id, const std::vector<float>& heights) {
        engine::GameObject& root = engine.CreateGameObject("Exhibit_" + id, templates);
        auto& item = root.AddComponent<MuseumItem>();
        item.itemId = id;
        engine::GameObject& base = engine.CreateGameObject("Pieces", templates);
        base.transform().SetParent(&root.transform(), false);
        item.piecesBase = base.transform();
        for (size_t i = 0; i < heights.size(); ++i) {
            engine::GameObject& piece = engine.CreateGameObject("Piece" + std::to_string(i), templates);
            piece.transform().SetParent(&base.transform(), false);
            piece.transform().SetLocalPosition({0, heights[i], 0});
        }
        engine::GameObject& hologram = engine.CreateGameObject("Hologram", templates);
        hologram.transform().SetParent(&root.transform(), false);
        item.hologram = hologram;
        return item;
    }

    // A zone with its trigger and pile, made after the scene loaded and before the level
    // starts, as a scene's zone would be.
    DonateZone& AddZone(const std::string& accepted, MuseumItem* exhibitTemplate, int pileId = 1) {
        engine::GameObject& object = engine::GameObject::Create("Museum_" + accepted);
        auto& zone = object.AddComponent<DonateZone>();
        zone.acceptedItemId = accepted;
        zone.museumItemTemplate = exhibitTemplate;
        engine::GameObject& trigger = engine::GameObject::Create("Trigger");
        trigger.transform().SetParent(&object.transform());
        // Starts switched off, so that a test can see activation switch it on.
        trigger.SetActive(false);
        zone.trigger = trigger;
        auto& pile = engine::GameObject::Create("Pile").AddComponent<MoneyPile>();
        // Zones in one test need different ids: the id forms the save key that Pile reads,
        // "collect_2" for id 2, and a shared key would mix their payments.
        pile.collectMoneyId = pileId;
        zone.moneyPile = pile;
        // StartLevel constructs just the zones and piles recorded here, so a zone added after it
        // stays without its services.
        zones.push_back(&zone);
        piles.push_back(&pile);
        return zone;
    }

    // Starts the level (which activates its zone) and injects the zones and piles.
    void StartLevel() {
        level->InitializeLevel(1);
        for (MoneyPile* pile : piles) pile->Construct(game, level, &save);
        for (DonateZone* zone : zones) zone->Construct(&save, game, level, &items);
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
    // ASSERT_TRUE leaves this helper alone, not the calling test, so after a failed add the test
    // body still runs on with fewer pieces.
    void Carry(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(level->AddItemToInventory("VasePiece", 1, 0));
    }
    // Names come in child order, not in the order in which the pieces were restored.
    static std::vector<std::string> ShownPieces(const MuseumItem& item) {
        std::vector<std::string> shown;
        for (engine::Transform* piece : item.piecesBase->children())
            if (piece->gameObject().activeSelf()) shown.push_back(piece->name());
        return shown;
    }
    int Pile(int pileId) const { return save.GetValue<int>("collect_" + std::to_string(pileId), 0); }

    MuseumItem* exhibit = nullptr;
    std::vector<DonateZone*> zones;
    std::vector<MoneyPile*> piles;
};

TEST_F(Museum, CumulativeYieldRoundsHalvesToEven) {
    Open(1, false);
    auto& zone = AddZone("VasePiece", exhibit);
    StartLevel();
    struct Case {
        int baseYield;
        float multiplier;
        int relics;
        int yield;
    };
    for (const Case c :
         {Case{10, 0.5f, 0, 0}, Case{10, 0.5f, 1, 15}, Case{10, 0.5f, 2, 30}, Case{10, 0.5f, 3, 55},
          Case{2, 0.25f, 1, 2}, Case{2, 0.25f, 2, 4}, Case{2, 0.25f, 3, 6}, Case{2, 0.25f, 0, 0},
          // Catalogue values far out of range stop at the int limits.
          Case{10, 1e30f, 3, std::numeric_limits<int>::max()},
          Case{-10, 1e30f, 3, std::numeric_limits<int>::min()},
          Case{std::numeric_limits<int>::max(), 0.5f, 3, std::numeric_limits<int>::max()}}) {
        // Changed after the zone was constructed, so CalculateYield has to read the catalogue at
        // each call and not keep values from the start.
        levels.baseYield = c.baseYield;
        levels.relicMultiplier = c.multiplier;
        EXPECT_EQ(zone.CalculateYield(c.relics), c.yield)
            << c.baseYield << " " << c.multiplier << " " << c.relics;
    }
}

// The expected amounts equal the step between neighbouring cumulative yields divided by five: 15 /
// 5 = 3, (30 - 15) / 5 = 3 and (55 - 30) / 5 = 5. The five is not the piece count, because
// two-piece and empty exhibits below pay by the same amounts.
TEST_F(Museum, CompleteExhibitsPayTwiceTheirShareEverySecond) {
    struct Case {
        const char* accepted;
        int itemIndex;
        int yieldAmount;
    };
    for (const Case c : {Case{"VasePiece", 1, 3}, Case{"BonePiece", 2, 3}, Case{"Skull", 3, 5}}) {
        // Without this, StartLevel would construct the zone and pile of the previous case again.
        zones.clear();
        piles.clear();
        Open(1, false);
        auto& zone = AddZone(c.accepted, exhibit);
        zone.forceComplete = true;
        StartLevel();
        EXPECT_EQ(zone.itemIndex, c.itemIndex) << c.accepted;
        EXPECT_EQ(zone.yieldAmount, c.yieldAmount) << c.accepted;
        Steps(59);
        EXPECT_EQ(Pile(1), 0) << c.accepted;
        Steps(2);
        EXPECT_EQ(Pile(1), 2 * c.yieldAmount) << c.accepted;
        Steps(60);
        EXPECT_EQ(Pile(1), 4 * c.yieldAmount) << c.accepted;
        // The pile's total lives in the save values, so a leftover amount would break the next
        // case's check for 0.
        save.values.clear();
    }
}

// Sorting the heights 0.3, 0.1, 0.4, 0.1, 0.2 gives the pieces 1, 3, 4, 0, 2. Pieces 1 and 3 tie
// at 0.1 and must keep their child order, which takes a stable ordering. Progress 3 shows the
// first three of that list.
TEST_F(Museum, StoredProgressShowsTheLowestPiecesTiesInChildOrder) {
    save.SetValue<int>("vase", 3);
    Open(1, false);
    auto& zone = AddZone("VasePiece", exhibit);
    StartLevel();
    ASSERT_TRUE(zone.museumItem);
    const MuseumItem& item = *zone.museumItem;
    EXPECT_EQ(item.progress, 3);
    EXPECT_EQ(ShownPieces(item), (std::vector<std::string>{"Piece1", "Piece3", "Piece4"}));
    std::vector<std::string> order;
    for (const auto& piece : item.pieces) order.push_back(piece->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Piece1", "Piece3", "Piece4", "Piece0", "Piece2"}));
    EXPECT_TRUE(item.hologram->activeSelf());
    EXPECT_TRUE(zone.active);
    EXPECT_TRUE(zone.trigger->activeSelf());
    EXPECT_FALSE(zone.IsCompleted());
}

TEST_F(Museum, DonationsCompleteTheExhibitAndTheLevelThenTheYieldStarts) {
    Open(1, false);
    auto& zone = AddZone("VasePiece", exhibit);
    StartLevel();
    engine.Step(kDt);  // the backpack loads
    Carry(5);
    int completions = 0;
    // Subscribes to the zone's own exhibit; the template it was made from is a separate object.
    zone.museumItem->OnCompleted.Add([&] { ++completions; });
    EXPECT_EQ(level->donateZone.get(), &zone);

    for (int i = 1; i <= 5; ++i) {
        EXPECT_FALSE(level->IsLevelCompleted()) << i;
        EXPECT_EQ(zone.Donate(), "VasePiece") << i;
        // Progress is written at each donation and not just on completion, so a partly restored
        // exhibit is kept.
        EXPECT_EQ(save.values["vase"], std::to_string(i));
        EXPECT_EQ(level->InventoryCount(), 5 - i);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(zone.IsCompleted());
    EXPECT_TRUE(level->IsLevelCompleted());
    EXPECT_EQ(ShownPieces(*zone.museumItem).size(), 5u);
    EXPECT_FALSE(zone.museumItem->hologram->activeSelf());

    Steps(59);
    EXPECT_EQ(Pile(1), 0);
    Steps(2);
    EXPECT_EQ(Pile(1), 6);

    // A donation to the complete exhibit still takes the item and changes nothing else.
    Carry(1);
    // Counts writes instead of comparing the stored value, because writing the same 5 again would
    // otherwise go unnoticed.
    const int writes = save.WritesOf("vase");
    EXPECT_EQ(zone.Donate(), "VasePiece");
    EXPECT_EQ(level->InventoryCount(), 0);
    EXPECT_EQ(save.WritesOf("vase"), writes);
    EXPECT_EQ(completions, 1);
    Steps(60);
    EXPECT_EQ(Pile(1), 12);  // still one repeating call
}

TEST_F(Museum, RefusedDonationsTakeNothing) {
    Open(1, false);
    auto& current = AddZone("VasePiece", exhibit, 1);
    auto& twin = AddZone("VasePiece", &MakeExhibit("urn", {0, 1}), 2);
    StartLevel();
    engine.Step(kDt);
    EXPECT_EQ(current.Donate(), "");  // nothing carried
    EXPECT_EQ(current.museumItem->progress, 0);

    // Only the first zone of the level's item is activated; the second keeps its editor state.
    EXPECT_TRUE(current.active);
    EXPECT_FALSE(twin.active);
    EXPECT_FALSE(twin.trigger->activeSelf());
    EXPECT_FALSE(twin.museumItem->hologram->activeSelf());
    Carry(1);
    // The backpack does hold a fitting piece here, so the refusal comes from the zone being
    // inactive. It must come before the item is taken, or the piece would be lost.
    EXPECT_EQ(twin.Donate(), "");
    EXPECT_EQ(level->InventoryCount(), 1);
    EXPECT_EQ(twin.museumItem->progress, 0);
    EXPECT_FALSE(save.HasKey("urn"));
    EXPECT_FALSE(save.HasKey("vase"));
}

// Yield depends on completion and not on activation: the second zone is not the one the level
// activates, yet it pays. Both have item index 1 and so pay 2 * 3 = 6 a second, each into its own
// pile.
TEST_F(Museum, TwoZonesOfOneItemYieldIndependently) {
    Open(1, false);
    AddZone("VasePiece", exhibit, 1).forceComplete = true;
    auto& twin = AddZone("VasePiece", &MakeExhibit("urn", {0, 1}), 2);
    twin.forceComplete = true;
    StartLevel();
    EXPECT_EQ(twin.itemIndex, 1);
    Steps(61);
    EXPECT_EQ(Pile(1), 6);
    EXPECT_EQ(Pile(2), 6);
}

TEST_F(Museum, ForcedAndEmptyExhibitsAreCompleteAndYieldFromTheStart) {
    save.SetValue<int>("vase", 1);
    Open(1, false);
    auto& forced = AddZone("VasePiece", exhibit, 1);
    forced.forceComplete = true;
    auto& empty = AddZone("BonePiece", &MakeExhibit("nothing", {}), 2);
    StartLevel();
    EXPECT_TRUE(forced.IsCompleted());
    EXPECT_EQ(ShownPieces(*forced.museumItem).size(), 5u);
    // Forcing completion shows all the pieces but leaves the stored progress alone.
    EXPECT_EQ(save.values["vase"], "1");
    // With no pieces to restore, progress 0 already meets the total.
    EXPECT_TRUE(empty.IsCompleted());
    Steps(61);
    EXPECT_EQ(Pile(1), 6);
    EXPECT_EQ(Pile(2), 6);
}

// The stored 9 is cut to the five pieces that exist, and the exhibit then behaves like one
// completed by donations, yield included.
TEST_F(Museum, StoredProgressBeyondThePiecesCountsAsComplete) {
    save.SetValue<int>("vase", 9);
    Open(1, false);
    auto& zone = AddZone("VasePiece", exhibit);
    StartLevel();
    EXPECT_EQ(zone.museumItem->progress, 5);
    EXPECT_TRUE(zone.IsCompleted());
    EXPECT_TRUE(level->IsLevelCompleted());
    zone.museumItem->Progress();  // must not reach past the pieces
    EXPECT_EQ(zone.museumItem->progress, 5);
    Steps(61);
    EXPECT_EQ(Pile(1), 6);
}

TEST_F(Museum, AZoneWhoseItemNoLevelCollectsPaysNothing) {
    Open(1, false);
    engine::LogCapture log;
    auto& zone = AddZone("Teapot", exhibit);
    zone.forceComplete = true;
    StartLevel();
    EXPECT_EQ(log.lines().size(), 1u);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find("Teapot"), std::string::npos);
    // Index 0 marks an item that no level collects; catalogue items count from 1.
    EXPECT_EQ(zone.itemIndex, 0);
    EXPECT_FALSE(zone.IsInvoking("YieldTick"));
    Steps(180);
    EXPECT_EQ(Pile(1), 0);
}

// A null template must leave a zone that still activates but refuses donations without taking the
// item. It also counts as incomplete, unlike an exhibit with no pieces.
TEST_F(Museum, AZoneWithoutAnExhibitLogsOnceAndStaysInert) {
    Open(1, false);
    engine::LogCapture log;
    auto& zone = AddZone("VasePiece", nullptr);
    StartLevel();
    EXPECT_EQ(log.lines().size(), 1u);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(zone.trigger->activeSelf());
    engine.Step(kDt);
    Carry(1);
    EXPECT_EQ(zone.Donate(), "");
    EXPECT_EQ(level->InventoryCount(), 1);
    EXPECT_FALSE(zone.IsCompleted());
    EXPECT_FALSE(level->IsLevelCompleted());
    // No check follows: the step only has to survive the developer key while there is no exhibit
    // to advance.
    engine::Input::TapKey(engine::KeyCode::Y);
    engine.Step(kDt);
}

// The key skips both the backpack and activation: nothing is carried, and the BonePiece zone is
// not the one the level activates, yet both exhibits advance by one and save it.
TEST_F(Museum, DeveloperKeyShowsTheNextPieceOfEveryExhibit) {
    Open(1, false);
    auto& current = AddZone("VasePiece", exhibit, 1);
    auto& other = AddZone("BonePiece", &MakeExhibit("bones", {0, 1}), 2);
    StartLevel();
    engine.Step(kDt);
    engine::Input::TapKey(engine::KeyCode::Y);
    engine.Step(kDt);
    EXPECT_EQ(current.museumItem->progress, 1);
    EXPECT_EQ(other.museumItem->progress, 1);
    EXPECT_EQ(save.values["vase"], "1");
    EXPECT_EQ(save.values["bones"], "1");
    EXPECT_EQ(level->InventoryCount(), 0);
    engine.Step(kDt);
    EXPECT_EQ(current.museumItem->progress, 1);  // once per key press
}

TEST_F(Museum, TheVaseTemplateRestoresItsPiecesFromTheBottomUp) {
    Open(1, false);
    auto& store = engine.GetSubsystem<engine::ContentStore>();
    std::string root = TROWEL_TEST_DATA_DIR;
    root += "/../../content";
    store.SetRoot(root);
    engine::GameObject* vase = store.LoadTemplate("Templates/Exhibits/Vase");
    ASSERT_NE(vase, nullptr);
    // Stored under the id authored in the template, so the test holds if that id changes, and
    // before StartLevel, when progress is read.
    save.SetValue<int>(vase->GetComponent<MuseumItem>()->itemId, 2);
    auto& zone = AddZone("VasePiece", vase->GetComponent<MuseumItem>());
    StartLevel();
    ASSERT_TRUE(zone.museumItem);
    EXPECT_EQ(zone.museumItem->pieces.size(), 5u);
    EXPECT_EQ(ShownPieces(*zone.museumItem), (std::vector<std::string>{"Piece0", "Piece1"}));
    EXPECT_TRUE(zone.museumItem->hologram->activeSelf());
    // The copy's hologram reference has to lead to its own child and not back into the template.
    EXPECT_TRUE(zone.museumItem->hologram->transform().IsChildOf(zone.museumItem->transform()));
}

}  // namespace
