/*
 * Builds unlockable objects in a small level, buys them by direct call or by walking a body into a
 * trigger, and checks their state, their visible form, the money left and what the save holds.
 * Make creates the object tree and fills in its fields, Register then hands the object to the
 * game, the level and the save, and the walker helpers move bodies in single engine steps. Open
 * has to come before both, since it sets up the level that Register passes on. The fixture's save
 * outlives a second Open, so a test that wants a fresh start clears it first.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/support/level_fixture.hpp"
#include "game/unlockables/trigger_notify_unlockable.hpp"
#include "game/unlockables/unlock_trigger.hpp"
#include "game/unlockables/unlockable_object.hpp"

using DataObjects::UnlockableState;
using States = Quorvanta::Lite::Utils::OrderedDictionary<std::string, UnlockableState>;

namespace {

constexpr float kDt = 1.0f / 60;
const engine::Vector3 kOutside{10, 0, 0};
// The trigger boxes are 2 wide, so around the origin they reach x = 1: 0.5 lies inside, while 10
// is well clear even with the walker's own sphere.
const engine::Vector3 kInside{0.5f, 0, 0};

// An unlockable object with its two forms and price label, built as a scene would hold it.
struct Built {
    // Plain pointers that Built never frees. Once the root is destroyed they must not be used
    // again.
    UnlockableObject* unlockable = nullptr;
    engine::GameObject* root = nullptr;
    engine::GameObject* locked = nullptr;
    engine::GameObject* unlocked = nullptr;
    engine::RichTextLabel* price = nullptr;
};

class Unlockables : public LevelFixture {
protected:
    static engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject& child = engine::GameObject::Create(name);
        child.transform().SetParent(&parent.transform(), false);
        return child;
    }

    // Sets every field but registers nothing, so a test can still change requirements or add a
    // trigger before Register. Prerequisites have to be made first, because their pointers are
    // passed in here.
    static Built Make(const std::string& id, UnlockableState defaultState, int price,
                      const std::vector<UnlockableBase*>& required = {}) {
        Built b;
        b.root = &engine::GameObject::Create(id);
        b.locked = &Child(*b.root, "Locked");
        b.unlocked = &Child(*b.root, "Unlocked");
        // The label hangs under the locked form, next to which the unlocked form is a sibling, so
        // switching forms never has to touch the label itself.
        b.price = &Child(*b.locked, "Price").AddComponent<engine::RichTextLabel>();
        b.unlockable = &b.root->AddComponent<UnlockableObject>();
        b.unlockable->unlockableId = id;
        b.unlockable->defaultState = defaultState;
        b.unlockable->unlockRequirements.money = price;
        for (UnlockableBase* r : required) b.unlockable->unlockRequirements.requiredToUnlock.emplace_back(r);
        b.unlockable->lockedObject = *b.locked;
        b.unlockable->unlockedObject = *b.unlocked;
        b.unlockable->priceText = *b.price;
        return b;
    }

    // Kept apart from Make so that the order of registration can differ from the order of
    // creation.
    void Register(const Built& b) { b.unlockable->Construct(game, level, &save); }

    // A trigger volume under `parent`: the unlock trigger's own, or a notifying child of it.
    static void AddTrigger(engine::GameObject& parent, bool throughChild) {
        // The parent decides what happens after a purchase: under the locked form the trigger is
        // switched off with it, under the root it stays reachable.
        engine::GameObject& trigger = Child(parent, "Trigger");
        trigger.AddComponent<UnlockTrigger>();
        // Through a child, the box and the notifier sit on "Pad" and the unlock trigger above has
        // no volume of its own. Otherwise box and unlock trigger share one object.
        engine::GameObject& volume = throughChild ? Child(trigger, "Pad") : trigger;
        auto& box = volume.AddComponent<engine::BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        if (throughChild) volume.AddComponent<TriggerNotifyUnlockable>();
    }

    static engine::GameObject& Walker(const std::string& tag) {
        engine::GameObject& go = engine::GameObject::Create("Walker");
        go.SetTag(tag);
        // Starts outside every trigger, so that a later move inside counts as entering.
        go.transform().SetPosition(kOutside);
        go.AddComponent<engine::SphereCollider>();
        return go;
    }

    // Setting the position alone triggers nothing; the step after it lets physics notice the
    // overlap and run the trigger callbacks.
    void MoveTo(engine::GameObject& go, engine::Vector3 at) {
        go.transform().SetPosition(at);
        engine.Step(kDt);
    }

    // Reads the state as the number in the saved JSON text: 0 is Unlocked, 1 Locked, 2 Hidden and
    // 3 Default. An id that was never stored makes at() throw, which fails the test.
    int Stored(const std::string& id) {
        return nlohmann::json::parse(save.values["UnlockableStates"]).at(id).get<int>();
    }
};

TEST_F(Unlockables, DependentShowsOnceEveryPrerequisiteIsBoughtInAnyRegistrationOrder) {
    // The three orders register the dependent A first, last and in the middle, so A meets
    // prerequisites that are registered later as well as earlier.
    for (const std::string order : {"ABC", "BCA", "CAB"}) {
        SCOPED_TRACE(order);
        // Without this, the states bought in the previous order would be loaded again and B and C
        // would start unlocked.
        save.values.clear();
        Open(1);
        Built b = Make("B", UnlockableState::Locked, 100);
        Built c = Make("C", UnlockableState::Locked, 50);
        Built a = Make("A", UnlockableState::Hidden, 250, {b.unlockable, c.unlockable});
        for (char id : order) Register(id == 'A' ? a : id == 'B' ? b : c);
        game->SetMoney(1000);

        EXPECT_EQ(a.unlockable->GetState(), UnlockableState::Hidden);
        EXPECT_FALSE(a.locked->activeSelf());
        EXPECT_FALSE(a.unlocked->activeSelf());
        // A hidden object is stored too, not just left out.
        EXPECT_EQ(Stored("A"), 2);
        EXPECT_TRUE(b.locked->activeSelf());
        EXPECT_FALSE(b.unlocked->activeSelf());
        EXPECT_EQ(b.price->text, "<sprite=0> 100");

        // Drops the writes made during setup, so that the one batch counted below belongs to the
        // purchase.
        save.batches.clear();
        b.unlockable->Unlock();
        // The price and the new state are written together.
        ASSERT_EQ(save.batches.size(), 1u);
        EXPECT_EQ(save.batches[0].front(), "Money");
        EXPECT_EQ(save.batches[0].back(), "UnlockableStates");
        EXPECT_EQ(b.unlockable->GetState(), UnlockableState::Unlocked);
        EXPECT_TRUE(b.unlocked->activeSelf());
        EXPECT_FALSE(b.locked->activeSelf());
        EXPECT_EQ(Stored("B"), 0);
        // One of the two prerequisites is not enough; C is still locked.
        EXPECT_EQ(a.unlockable->GetState(), UnlockableState::Hidden);
        a.unlockable->Unlock();  // prerequisites not all unlocked
        EXPECT_EQ(a.unlockable->GetState(), UnlockableState::Hidden);
        // 1000 less B's 100. The refused attempt on A took none of its 250.
        EXPECT_EQ(game->Money(), 900);

        // The whole cascade has run before the bought one's own visuals switch.
        bool cShownAtNotice = true;
        // Both variables start at values the checks below reject, so a notice that never arrived
        // would fail the test as well.
        UnlockableState aAtNotice = UnlockableState::Default;
        c.unlockable->OnStateChanged.Add([&](UnlockableState) {
            cShownAtNotice = c.unlocked->activeSelf();
            aAtNotice = a.unlockable->GetState();
        });
        c.unlockable->Unlock();
        EXPECT_FALSE(cShownAtNotice);
        EXPECT_EQ(aAtNotice, UnlockableState::Locked);
        // A has only become buyable. It shows its locked form and price, and the 250 is still to
        // be paid: the money goes from 900 to 850 for C alone.
        EXPECT_EQ(a.unlockable->GetState(), UnlockableState::Locked);
        EXPECT_TRUE(a.locked->activeSelf());
        EXPECT_FALSE(a.unlocked->activeSelf());
        EXPECT_EQ(a.price->text, "<sprite=0> 250");
        EXPECT_EQ(Stored("A"), 1);
        EXPECT_EQ(game->Money(), 850);

        c.unlockable->SetUnlockState(UnlockableState::Locked);  // going back hides nothing
        EXPECT_EQ(a.unlockable->GetState(), UnlockableState::Locked);
    }
}

// A stored state wins over both the default state and the prerequisites. B is not unlocked in any
// of the cases, so working A out afresh would give Hidden each time.
TEST_F(Unlockables, StoredStatesComeBackWhateverThePrerequisitesSay) {
    struct Case {
        const char* name;
        States stored;
        UnlockableState expected;
        bool lockedShown, unlockedShown;
    };
    const Case cases[] = {
        {"nothing stored", {}, UnlockableState::Hidden, false, false},
        {"stored locked",
         {{"A", UnlockableState::Locked}, {"B", UnlockableState::Locked}},
         UnlockableState::Locked,
         true,
         false},
        {"stored unlocked",
         {{"A", UnlockableState::Unlocked}, {"B", UnlockableState::Hidden}},
         UnlockableState::Unlocked,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save.values.clear();
        // With nothing stored the key stays absent, as in a first run, instead of holding an empty
        // dictionary.
        if (!c.stored.empty()) save.SetValue("UnlockableStates", c.stored);
        Open(1);
        Built b = Make("B", UnlockableState::Locked, 100);
        Built a = Make("A", UnlockableState::Hidden, 250, {b.unlockable});
        Register(b);
        Register(a);
        EXPECT_EQ(a.unlockable->GetState(), c.expected);
        EXPECT_EQ(a.locked->activeSelf(), c.lockedShown);
        EXPECT_EQ(a.unlocked->activeSelf(), c.unlockedShown);
    }
}

TEST_F(Unlockables, ABoughtUnlockableComesBackUnlockedAfterARestartWithoutPayingAgain) {
    Open(1);
    Built first = Make("Gate", UnlockableState::Locked, 100);
    Register(first);
    game->SetMoney(130);
    first.unlockable->Unlock();
    EXPECT_EQ(game->Money(), 30);
    EXPECT_EQ(Stored("Gate"), 0);

    // Opens the level again on the same save, which is not cleared. The new object is again given
    // Locked as its default, so Unlocked can only come from what was stored.
    Open(1);
    Built again = Make("Gate", UnlockableState::Locked, 100);
    Register(again);
    EXPECT_EQ(again.unlockable->GetState(), UnlockableState::Unlocked);
    EXPECT_TRUE(again.unlocked->activeSelf());
    EXPECT_FALSE(again.locked->activeSelf());
    // Still 130 less one payment of 100; restoring the state charges nothing.
    EXPECT_EQ(game->Money(), 30);
}

TEST_F(Unlockables, EmptyPrerequisitesAreMetAndUnsetOnesNever) {
    Open(1);
    Built gone = Make("Gone", UnlockableState::Unlocked, 0);
    Register(gone);
    // The reference is taken while the object lives. Its state was Unlocked, so it would satisfy
    // the requirement if a destroyed object still counted.
    const engine::Ref<UnlockableBase> goneRef = gone.unlockable;
    engine.DestroyImmediate(*gone.root);
    struct Case {
        const char* name;
        std::vector<engine::Ref<UnlockableBase>> required;
        bool visible;
    };
    const Case cases[] = {
        {"empty", {}, true},
        {"unset", {engine::Ref<UnlockableBase>()}, false},
        {"destroyed", {goneRef}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one level and one save, so each uses its own name as id to keep the
        // stored states apart.
        Built u = Make(c.name, UnlockableState::Hidden, 10);
        // Replaces the list after Make, whose raw pointers cannot stand for a destroyed object.
        u.unlockable->unlockRequirements.requiredToUnlock = c.required;
        Register(u);
        EXPECT_EQ(u.unlockable->ShouldBeVisible(), c.visible);
        game->SetMoney(10);
        // The money equals the price of 10, so the answer depends on the prerequisites alone.
        EXPECT_EQ(u.unlockable->CanUnlock(), c.visible);
    }
}

TEST_F(Unlockables, ADefaultDefaultStateWarnsAndKeepsTheEditorVisuals) {
    Open(1);
    Built b = Make("B", UnlockableState::Locked, 0);
    Built a = Make("A", UnlockableState::Default, 0, {b.unlockable});
    // Has to exist before Register, because the warning is logged while the object is being
    // registered.
    engine::LogCapture log;
    Register(b);
    Register(a);
    EXPECT_TRUE(log.Contains("Unlockable default state should not be Default!"));
    EXPECT_EQ(a.unlockable->GetState(), UnlockableState::Default);
    // Both forms are still active, just as Make created them, since Default selects neither.
    EXPECT_TRUE(a.locked->activeSelf());
    EXPECT_TRUE(a.unlocked->activeSelf());
    EXPECT_EQ(Stored("A"), 3);
    // B is free, so this succeeds without money. Meeting A's prerequisite does not move A out of
    // Default.
    b.unlockable->Unlock();
    EXPECT_EQ(a.unlockable->GetState(), UnlockableState::Default);
}

TEST_F(Unlockables, EnteringATriggerBuysWhenTheWalkerMayAndCanPay) {
    struct Case {
        const char* name;
        bool throughChild;
        const char* tag;
        int price, money;
        UnlockableState expected;
        int moneyAfter;
    };
    // The price is compared inclusively: 100 buys at 100 and leaves 0, while 99 buys nothing and
    // stays 99. The tag matters only when a child's notifier passes the entry on.
    const Case cases[] = {
        {"free with no money", true, "Player", 0, 0, UnlockableState::Unlocked, 0},
        {"enough money", true, "Player", 100, 150, UnlockableState::Unlocked, 50},
        {"exact money", false, "Player", 100, 100, UnlockableState::Unlocked, 0},
        {"one short", true, "Player", 100, 99, UnlockableState::Locked, 99},
        {"not the player, through a child", true, "Untagged", 100, 150, UnlockableState::Locked, 150},
        // The unlock trigger's own volume tests no tag.
        {"not the player, on the trigger", false, "Untagged", 100, 150, UnlockableState::Unlocked, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save.values.clear();
        Open(1);
        Built u = Make("Shed", UnlockableState::Locked, c.price);
        AddTrigger(*u.locked, c.throughChild);
        Register(u);
        game->SetMoney(c.money);
        engine::GameObject& walker = Walker(c.tag);
        // One step with the walker outside, so that the move which follows is seen as an entry.
        engine.Step(kDt);
        MoveTo(walker, kInside);
        EXPECT_EQ(u.unlockable->GetState(), c.expected);
        EXPECT_EQ(game->Money(), c.moneyAfter);
    }
}

TEST_F(Unlockables, APlayerShortOfMoneyMustLeaveAndEnterAgain) {
    Open(1);
    Built u = Make("Shed", UnlockableState::Locked, 100);
    AddTrigger(*u.locked, true);
    Register(u);
    game->SetMoney(99);
    engine::GameObject& player = Walker("Player");
    engine.Step(kDt);
    MoveTo(player, kInside);
    game->AddMoney(1);
    // The player now has the full 100 but stands still inside. Only an entry starts a purchase, so
    // ten more steps change nothing.
    for (int i = 0; i < 10; ++i) engine.Step(kDt);
    EXPECT_EQ(u.unlockable->GetState(), UnlockableState::Locked);
    MoveTo(player, kOutside);
    MoveTo(player, kInside);
    EXPECT_EQ(u.unlockable->GetState(), UnlockableState::Unlocked);
    EXPECT_EQ(game->Money(), 0);
}

TEST_F(Unlockables, AnUnlockedUnlockableIsNeverPaidForTwice) {
    Open(1);
    Built u = Make("Shed", UnlockableState::Locked, 100);
    AddTrigger(*u.root, false);  // still reachable after the purchase
    Register(u);
    // After the first payment 150 is left, enough for a second one, so a refusal below cannot come
    // from lack of money.
    game->SetMoney(250);
    engine::GameObject& player = Walker("Player");
    engine.Step(kDt);
    MoveTo(player, kInside);
    EXPECT_EQ(u.unlockable->GetState(), UnlockableState::Unlocked);
    EXPECT_EQ(game->Money(), 150);

    int notices = 0;
    u.unlockable->OnStateChanged.Add([&](UnlockableState) { ++notices; });
    // Counted after the first purchase, so any later write of money shows up as a difference.
    const int moneyWrites = save.WritesOf("Money");
    MoveTo(player, kOutside);
    MoveTo(player, kInside);
    u.unlockable->Unlock();
    EXPECT_EQ(game->Money(), 150);
    EXPECT_EQ(save.WritesOf("Money"), moneyWrites);
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(Stored("Shed"), 0);
}

TEST_F(Unlockables, ANotifierWithoutAnUnlockTriggerDoesNothing) {
    Open(1);
    // The price is 0, so money cannot be what stops the purchase; only the absent unlock trigger
    // can.
    Built u = Make("Shed", UnlockableState::Locked, 0);
    Register(u);
    engine::GameObject& pad = Child(*u.locked, "LonePad");
    auto& box = pad.AddComponent<engine::BoxCollider>();
    box.size = {2, 2, 2};
    box.isTrigger = true;
    auto& notify = pad.AddComponent<TriggerNotifyUnlockable>();
    engine::GameObject& player = Walker("Player");
    engine.Step(kDt);
    MoveTo(player, kInside);
    EXPECT_FALSE(notify.unlockable);
    EXPECT_EQ(u.unlockable->GetState(), UnlockableState::Locked);
}

}  // namespace
