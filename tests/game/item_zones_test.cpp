/*
 * Sends item ids through the zones of a level and checks where each find ends up. Ids enter as
 * text in any letter case, are looked up in the item catalogue and then go to a belt, a storage or
 * a mover, or are refused. Belts and shelves are the real ones, while CountingStorage and
 * RecordingMover stand at the far end of the receiving zones and can be told to refuse. A zone is
 * constructed with the catalogue before it is used, and those that find their storage or mover by
 * themselves are checked after one engine step. The Relay tests move a collider in and out of a
 * trigger volume.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/conveyor/conveyor_system.hpp"
#include "game/conveyor/waiter_block.hpp"
#include "game/support/level_fixture.hpp"
#include "game/zones/clean_zone.hpp"
#include "game/zones/complete_zone.hpp"
#include "game/zones/conveyor_drop_zone.hpp"
#include "game/zones/delivery_zone.hpp"
#include "game/zones/dispose_zone.hpp"
#include "game/zones/drop_zone.hpp"
#include "game/zones/pickup_zone.hpp"
#include "game/zones/trigger_notify_zone.hpp"

using DataObjects::ItemType;

namespace {

// One frame at 60 frames per second, the step used for movement and trigger checks.
constexpr float kDt = 1.0f / 60;

class Zones : public LevelFixture {
protected:
    // The templates get their ConveyorTransportable before the level opens, so finds made from
    // them can ride a belt.
    void SetUp() override {
        for (auto& item : items.Items) item.staticTemplate->AddComponent<ConveyorTransportable>();
        Open(1);
    }

    ConveyorSystem& MakeBelt(const std::string& name) { return MakeHoldingBelt(name, save); }

    // Ids are read from the objects on the belt and listed in belt order, so a comparison checks
    // both the ids and their order.
    static std::vector<std::string> IdsOn(const ConveyorSystem& belt) {
        std::vector<std::string> ids;
        for (const QueueItem& q : belt.ItemsOnBelt())
            ids.push_back(q.Item->GetComponent<BackpackItem>()->currentItemId);
        return ids;
    }
};

TEST_F(Zones, CleanZoneSendsTrashToTheTrashBeltAndEverythingElseToTheCleanBelt) {
    struct Case {
        const char* id;
        std::vector<std::string> clean;
        std::vector<std::string> trash;
    };
    // The ids vary in letter case while the belts carry the lower-case form. Nothing in both
    // spellings and the unknown Nugget must reach neither belt.
    const Case cases[] = {
        {"Can", {}, {"can"}},   {"VasePiece", {"vasepiece"}, {}},
        {"Soil", {"soil"}, {}}, {"KEY", {"key"}, {}},
        {"Nothing", {}, {}},    {"nothing", {}, {}},
        {"Nugget", {}, {}},
    };
    for (const Case& c : cases) {
        // New belts for each case keep the items of an earlier one out of the comparison.
        ConveyorSystem& clean = MakeBelt("CleanBelt");
        ConveyorSystem& trash = MakeBelt("TrashBelt");
        auto& zone = engine::GameObject::Create("Cleaner").AddComponent<CleanZone>();
        zone.cleanOutput = clean;
        zone.trashOutput = trash;
        zone.Construct(&items);
        zone.InsertItem(c.id);
        EXPECT_EQ(IdsOn(clean), c.clean) << c.id;
        EXPECT_EQ(IdsOn(trash), c.trash) << c.id;
    }
}

TEST_F(Zones, CleanZoneWithoutTheRightBeltWarnsAndDropsTheFind) {
    ConveyorSystem& clean = MakeBelt("CleanBelt");
    auto& zone = engine::GameObject::Create("Cleaner").AddComponent<CleanZone>();
    zone.cleanOutput = clean;
    zone.Construct(&items);
    engine::LogCapture log;
    // Can is trash and only the clean belt is wired. The find is dropped with a warning, not
    // diverted to the clean belt, which the last check confirms.
    zone.InsertItem("Can");
    zone.InsertItem("Nugget");
    EXPECT_TRUE(log.Contains("Clean zone has no trash belt for can"));
    EXPECT_TRUE(log.Contains("Item not found: Nugget"));
    EXPECT_TRUE(clean.ItemsOnBelt().empty());
}

TEST_F(Zones, PickupTakesTheTopFindOfTheShelfUntilItIsEmpty) {
    auto& shelf = engine::GameObject::Create("Shelf").AddComponent<InventoryRenderer>();
    // Storing is switched on so that the save shows each removal too; after two takes it must hold
    // an empty list.
    shelf.saveInventory = true;
    shelf.saveId = "cleanerOutput";
    shelf.Construct(level, &items, &save);
    shelf.AddItem("vasepiece", true, 2);
    shelf.AddItem("soil", true, 1);
    auto& zone = engine::GameObject::Create("Pickup").AddComponent<PickupZone>();
    zone.inventoryRenderer = shelf;
    using Taken = std::pair<std::string, int>;
    // The last find added comes off first and brings its own index along: soil with 1, then
    // vasepiece with 2.
    EXPECT_EQ(zone.TakeItem(), (Taken{"soil", 1}));
    EXPECT_EQ(zone.TakeItem(), (Taken{"vasepiece", 2}));
    EXPECT_EQ(save.values["savedInventory_cleanerOutput"], "[]");
    // An empty shelf gives an empty id with index 0, and so does a zone without a shelf, so a
    // caller can handle both alike.
    EXPECT_EQ(zone.TakeItem(), (Taken{"", 0}));
    zone.inventoryRenderer = nullptr;
    EXPECT_EQ(zone.TakeItem(), (Taken{"", 0}));
}

TEST_F(Zones, ACleanedFindRidesToTheShelfThePickupZoneTakesFrom) {
    ConveyorSystem& clean = MakeBelt("CleanBelt");
    auto& shelf = engine::GameObject::Create("Shelf").AddComponent<InventoryRenderer>();
    shelf.Construct(level, &items, &save);
    clean.inventoryRenderer = shelf;
    auto& cleaner = engine::GameObject::Create("Cleaner").AddComponent<CleanZone>();
    cleaner.cleanOutput = clean;
    cleaner.Construct(&items);
    auto& pickup = engine::GameObject::Create("Pickup").AddComponent<PickupZone>();
    pickup.inventoryRenderer = shelf;
    // The count is set to a number other than zero so that it can be recognised on the shelf: the
    // find arrives with index 4, and the level's count then stands at 5.
    level->SetLevelPieces(4);
    cleaner.InsertItem("VasePiece");
    // 121 frames are just over two seconds, enough for the find to reach the end of the belt and
    // be put on the shelf.
    for (int i = 0; i < 121; ++i) engine.Step(kDt);
    EXPECT_EQ(pickup.TakeItem(), (std::pair<std::string, int>{"vasepiece", 4}));
    EXPECT_EQ(level->levelPieces(), 5);
}

TEST_F(Zones, UnlockHidesOnlyTheLockAndCanBeWired) {
    auto& zone = engine::GameObject::Create("Exit").AddComponent<CompleteZone>();
    engine::GameObject& lock = engine::GameObject::Create("Lock");
    engine::GameObject& trigger = engine::GameObject::Create("Trigger");
    zone.lockObject = lock;
    zone.triggerZone = trigger;
    // The method is looked up by name in the component registry, as a wired event would need it,
    // and is invoked without an argument. This fails if Unlock is no longer registered, even when
    // direct calls still work.
    const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find(typeid(CompleteZone));
    ASSERT_NE(type, nullptr);
    auto unlock = type->FindMethod("Unlock");
    ASSERT_NE(unlock, nullptr);
    unlock->invoke(zone, nullptr);
    EXPECT_FALSE(lock.activeSelf());
    EXPECT_TRUE(trigger.activeSelf());
    EXPECT_TRUE(zone.gameObject().activeSelf());
    zone.Unlock();  // again: stays hidden
    EXPECT_FALSE(lock.activeSelf());
    // A zone without a lock must accept the call too.
    zone.lockObject = nullptr;
    zone.Unlock();
}

// A zone with its relay volume on a child, and a player that walks in and out of it.
class Relay : public Zones {
protected:
    // The relay sits on a child without a zone of its own, so it has to look to the parent. The
    // walker starts 10 units away and gets no tag here, because each test chooses one. The closing
    // step settles the first frame with the walker outside, so a later move to 0 counts as
    // entering.
    void SetUp() override {
        Zones::SetUp();
        engine::GameObject& zoneObject = engine::GameObject::Create("Pickup");
        zone = &zoneObject.AddComponent<PickupZone>();
        engine::GameObject& volume = engine::GameObject::Create("Volume");
        volume.transform().SetParent(&zoneObject.transform());
        volume.AddComponent<engine::BoxCollider>().isTrigger = true;
        relay = &volume.AddComponent<TriggerNotifyZone>();
        walker = &engine::GameObject::Create("Walker");
        walker->transform().SetPosition({10, 0, 0});
        walker->AddComponent<engine::BoxCollider>();
        engine.Step(kDt);
    }

    // Setting the position alone raises no trigger event; the step lets physics notice that the
    // overlap began or ended.
    void WalkTo(float x) {
        walker->transform().SetPosition({x, 0, 0});
        engine.Step(kDt);
    }

    PickupZone* zone = nullptr;
    TriggerNotifyZone* relay = nullptr;
    engine::GameObject* walker = nullptr;
};

TEST_F(Relay, ThePlayerEnteringAndLeavingSetsPlayerInZone) {
    walker->SetTag("Player");
    // The reference stays empty until a player first enters, so the parent is looked up on demand
    // and not at start.
    EXPECT_EQ(relay->zone.get(), nullptr);
    WalkTo(0);
    EXPECT_TRUE(zone->playerInZone);
    EXPECT_EQ(relay->zone.get(), zone);  // found on the parent and kept
    WalkTo(10);
    EXPECT_FALSE(zone->playerInZone);
    // Entering again must work after leaving, and an overlap 0.3 off the centre is enough.
    WalkTo(0.3f);
    EXPECT_TRUE(zone->playerInZone);
}

TEST_F(Relay, OtherCollidersAreIgnored) {
    walker->SetTag("Zone");
    WalkTo(0);
    EXPECT_FALSE(zone->playerInZone);
    // The tag is checked before the parent is looked up, so a foreign collider leaves the
    // reference empty as well.
    EXPECT_EQ(relay->zone.get(), nullptr);
    // The flag is set by hand because only then would a foreign collider that leaves show up by
    // clearing it.
    zone->playerInZone = true;
    WalkTo(10);
    EXPECT_TRUE(zone->playerInZone);
}

TEST_F(Relay, AnEditorSetZoneIsUsedInsteadOfTheParent) {
    auto& other = engine::GameObject::Create("Elsewhere").AddComponent<PickupZone>();
    // The relay still sits under its own zone, so this shows that a reference already set wins
    // over the parent lookup.
    relay->zone = other;
    walker->SetTag("Player");
    WalkTo(0);
    EXPECT_TRUE(other.playerInZone);
    EXPECT_FALSE(zone->playerInZone);
}

// A storage that counts items of one type.
class CountingStorage : public engine::Component, public IItemStorage {
public:
    engine::Event<StorageChangeType> changed;
    int maxCapacity = 2;
    int current = 0;
    DataObjects::ItemType type = DataObjects::ItemType::Bone;
    // Makes AddItem fail while there is still room, which separates a refusal by the storage from
    // one by the zone.
    bool refuse = false;

    engine::Event<StorageChangeType>& OnStorageChanged() override { return changed; }
    int MaxCapacity() const override { return maxCapacity; }
    void SetMaxCapacity(int value) override { maxCapacity = value; }
    int CurrentCapacity() const override { return current; }
    void SetCurrentCapacity(int value) override { current = value; }
    DataObjects::ItemType ItemType() const override { return type; }
    void SetItemType(DataObjects::ItemType value) override { type = value; }
    void InitializeStorage(int max, int now, DataObjects::ItemType itemType) override {
        maxCapacity = max;
        current = now;
        type = itemType;
    }
    // Neither maxCapacity nor the type is checked here. When a test sees a full storage or a wrong
    // type refused, the refusal must therefore come from the zone.
    bool AddItem() override {
        if (refuse) return false;
        ++current;
        return true;
    }
    // At zero the first test fails and the count is not touched, so it cannot go negative.
    // Otherwise the old, positive count makes the result true.
    bool RemoveItem() override { return current > 0 && current--; }
    bool IsValidItem(DataObjects::ItemType itemType) override { return itemType == type; }
    void ChangeItemType(DataObjects::ItemType newItemType) override { type = newItemType; }
    void ClearStorage() override { current = 0; }
};

// A mover that records what it was given.
class RecordingMover : public engine::Component, public IItemMover {
public:
    engine::Event<> exits;
    // While false, InsertItem refuses and records nothing, so inserted lists accepted items only.
    bool accept = true;
    std::vector<DataObjects::ItemType> inserted;

    engine::Event<>& OnItemExit() override { return exits; }
    ::ItemMoverType ItemMoverType() const override { return ::ItemMoverType::TimeBased; }
    void SetItemMoverType(::ItemMoverType) override {}
    float Duration() const override { return 1; }
    void SetDuration(float) override {}
    float Speed() const override { return 1; }
    void SetSpeed(float) override {}
    // The empty references and fixed numbers only satisfy the interface; the tests use InsertItem
    // and the fields above.
    engine::Ref<IItemExtractor> ExtractSource() const override { return {}; }
    void SetExtractSource(engine::Ref<IItemExtractor>) override {}
    engine::Ref<IItemReceiver> TargetReceiver() const override { return {}; }
    void SetTargetReceiver(engine::Ref<IItemReceiver>) override {}
    bool InsertItem(DataObjects::ItemType itemType) override {
        if (!accept) return false;
        inserted.push_back(itemType);
        return true;
    }
    void ItemExit() override {}
    bool IsStuck() override { return false; }
};

// Calls of a receiver's callback: none, or the one value it was given.
struct Outcome {
    bool returned;
    // Empty means that the callback never ran, which differs from being called with false. The
    // receivers differ in just this point, so the two must not be merged.
    std::optional<bool> called;
    int received;  // raises of OnItemReceive
};

// Makes one delivery and gathers its three visible effects. The listener holds a reference to a
// local counter, so it has to be removed before returning; otherwise a later delivery to the same
// zone would write to a variable that no longer exists.
Outcome Receive(IItemReceiver& receiver, const std::string& id) {
    std::optional<bool> called;
    int received = 0;
    const int handle = receiver.OnItemReceive().Add([&] { ++received; });
    const bool returned = receiver.ReceiveItem(id, [&](bool ok) {
        // The callback may run once at most; a second call would otherwise overwrite the first
        // value unnoticed.
        EXPECT_FALSE(called.has_value()) << "called twice";
        called = ok;
    });
    receiver.OnItemReceive().Remove(handle);
    return {returned, called, received};
}

// The label tells apart the many deliveries in one test, since a failure is reported from these
// shared lines.
void ExpectOutcome(const Outcome& got, const Outcome& want, const std::string& what) {
    EXPECT_EQ(got.returned, want.returned) << what;
    EXPECT_EQ(got.called, want.called) << what;
    EXPECT_EQ(got.received, want.received) << what;
}

TEST_F(Zones, DropZoneFillsItsStorageWhileItHasRoom) {
    // Gives the catalogue an item of the type that CountingStorage starts with, so that its id can
    // be delivered.
    AddItem("Bone", ItemType::Bone, 0.5f, 0);
    engine::GameObject& storageObject = engine::GameObject::Create("Pile");
    auto& storage = storageObject.AddComponent<CountingStorage>();
    engine::GameObject& zoneObject = engine::GameObject::Create("Drop");
    auto& own = zoneObject.AddComponent<CountingStorage>();
    auto& zone = zoneObject.AddComponent<DropZone>();
    // The zone has a storage of its own as well, so finding the one on the other object proves
    // that the override wins.
    zone.overrideStorage = storageObject;
    zone.Construct(&items);
    engine.Step(kDt);
    ASSERT_EQ(zone.Storage().get(), &storage);

    // The storage has room for two. The refusals in between must not use up any of it, so the
    // second bone still fits and the third finds it full.
    ExpectOutcome(Receive(zone, "bone"), {true, true, 1}, "first bone");
    ExpectOutcome(Receive(zone, "Can"), {false, false, 0}, "wrong type");
    ExpectOutcome(Receive(zone, "Nugget"), {false, false, 0}, "unknown id");
    ExpectOutcome(Receive(zone, "Bone"), {true, true, 1}, "second bone");
    ExpectOutcome(Receive(zone, "Bone"), {false, false, 0}, "full");
    EXPECT_EQ(storage.current, 2);
    // A delivery without a callback must work on the refusing path and, further down, on the
    // accepting one.
    EXPECT_FALSE(zone.ReceiveItem("Bone", {}));

    // Replaces the storage found at start. The new one is empty and of the right type, so the
    // refusal that follows can only come from its AddItem.
    zone.InitializeReceiver(&own);
    own.refuse = true;
    ExpectOutcome(Receive(zone, "Bone"), {false, false, 0}, "storage refuses");
    own.refuse = false;
    EXPECT_TRUE(zone.ReceiveItem("Bone", {}));
    EXPECT_EQ(own.current, 1);

    zone.SetStorage(nullptr);
    ExpectOutcome(Receive(zone, "Bone"), {false, false, 0}, "no storage");
}

TEST_F(Zones, DropZoneWithoutOverrideUsesItsOwnStorage) {
    engine::GameObject& zoneObject = engine::GameObject::Create("Drop");
    auto& own = zoneObject.AddComponent<CountingStorage>();
    auto& zone = zoneObject.AddComponent<DropZone>();
    zone.Construct(&items);
    engine.Step(kDt);
    EXPECT_EQ(zone.Storage().get(), &own);
}

TEST_F(Zones, ConveyorDropZoneHandsItemsToTheMoverOnItsTarget) {
    engine::GameObject& moverObject = engine::GameObject::Create("Mover");
    auto& mover = moverObject.AddComponent<RecordingMover>();
    auto& zone = engine::GameObject::Create("Drop").AddComponent<ConveyorDropZone>();
    // The target is a plain object; the zone finds the mover component on it by itself, which is
    // checked after the first step.
    zone.target = moverObject;
    zone.Construct(&items);
    engine.Step(kDt);
    ASSERT_EQ(zone.itemMover.get(), &mover);
    EXPECT_EQ(zone.Storage().get(), nullptr);

    ExpectOutcome(Receive(zone, "Can"), {true, true, 1}, "accepted");
    mover.accept = false;
    // A refused item leaves the callback uncalled here, while DropZone calls it with false. Code
    // waiting for an answer has to use the return value.
    ExpectOutcome(Receive(zone, "Soil"), {false, std::nullopt, 0}, "mover refuses");
    mover.accept = true;
    // The mover accepts again, so this refusal comes from the failed lookup of the id.
    ExpectOutcome(Receive(zone, "Nugget"), {false, std::nullopt, 0}, "unknown id");
    // The mover is given types, not ids: Can arrives as Trash, and neither Soil nor Nugget may
    // have reached it.
    EXPECT_EQ(mover.inserted, (std::vector<ItemType>{ItemType::Trash}));

    EXPECT_FALSE(zone.CanReceiveItem(ItemType::Trash));  // no storage
    auto& storage = engine::GameObject::Create("Pile").AddComponent<CountingStorage>();
    storage.current = storage.maxCapacity;  // a full storage still matches by type
    zone.InitializeReceiver(&storage);
    EXPECT_TRUE(zone.CanReceiveItem(ItemType::Bone));
    EXPECT_FALSE(zone.CanReceiveItem(ItemType::Trash));
}

TEST_F(Zones, DeliveryZoneAcceptsItsTypesWithoutKeepingThem) {
    auto& zone = engine::GameObject::Create("Delivery").AddComponent<DeliveryZone>();
    EXPECT_TRUE(zone.acceptedItemTypes.empty());
    zone.Construct(game, &items);
    // An empty list means that nothing is accepted, not that everything is.
    ExpectOutcome(Receive(zone, "Can"), {false, false, 0}, "nothing accepted");
    zone.acceptedItemTypes = {ItemType::Relic, ItemType::Key};
    // The callback reports success, but OnItemReceive is not raised, unlike in the two drop zones.
    // Listeners of that event therefore learn nothing of a delivery.
    ExpectOutcome(Receive(zone, "VasePiece"), {true, true, 0}, "relic");
    ExpectOutcome(Receive(zone, "key"), {true, true, 0}, "key");
    ExpectOutcome(Receive(zone, "Soil"), {false, false, 0}, "soil");
    ExpectOutcome(Receive(zone, "Nugget"), {false, false, 0}, "unknown id");
    EXPECT_TRUE(zone.ReceiveItem("Key", {}));
}

TEST_F(Zones, DisposeZoneTakesAnything) {
    auto& zone = engine::GameObject::Create("Dispose").AddComponent<DisposeZone>();
    zone.Construct(&items);
    EXPECT_TRUE(zone.ReceiveItem("Can", {}));
    // Even an id that the catalogue lacks is taken, so a failed lookup must not lead to a refusal
    // here. As with DeliveryZone, OnItemReceive stays silent.
    ExpectOutcome(Receive(zone, "Nugget"), {true, true, 0}, "unknown id");
    EXPECT_TRUE(zone.CanReceiveItem(ItemType::Key));
}

}  // namespace
