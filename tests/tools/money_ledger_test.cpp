/*
 * Checks the bookkeeping that tells whether money was created or lost between two saves. Ledger
 * adds up the money in a save and everything already spent, so moving money or buying something
 * leaves the total unchanged, and LedgerFault allows growth only up to the yield of the writes in
 * between. Prices and Save supply the small, fixed figures the sums are made from.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tools/endurance/money_ledger.hpp"

namespace {

using endurance::Ledger;
using endurance::LedgerFault;
using endurance::MoneyPrices;
using nlohmann::json;

MoneyPrices Prices() {
    MoneyPrices prices;
    prices.tierCosts["WalkingSpeed"] = {25, 50};
    prices.unlockablePrices["garden"] = 80;
    prices.yieldPerTick = {6, 10};
    return prices;
}

// A save as the game writes it: every value the JSON text of the value.
json Save(long money, long pile, long waiting, int walkingTier, bool gardenUnlocked) {
    // The inner objects are dumped to text because the ledger expects strings. An unlocked garden
    // is 0, a locked one 1.
    return {{"Money", std::to_string(money)},
            {"collect_1", std::to_string(pile)},
            {"moneyToCollect", std::to_string(waiting)},
            {"statTiers", json{{"WalkingSpeed", walkingTier}}.dump()},
            {"UnlockableStates", json{{"garden", gardenUnlocked ? 0 : 1}}.dump()}};
}

TEST(MoneyLedger, CountsMoneyPilesWaitingMoneyAndEverythingSpent) {
    EXPECT_EQ(Ledger(Save(10, 20, 5, 0, false), Prices()), 35);
    // Tier 2 counts both tiers paid for, so the total is 35 + 75 + 80 = 190.
    EXPECT_EQ(Ledger(Save(10, 20, 5, 2, true), Prices()), 35 + 25 + 50 + 80);
    // Absent keys count as zero.
    EXPECT_EQ(Ledger(json::object(), Prices()), 0);
}

TEST(MoneyLedger, YieldsBoundWhatOneWriteMayAdd) {
    const MoneyPrices prices = Prices();
    EXPECT_EQ(prices.MaxYieldPerWrite(1), 6);
    EXPECT_EQ(prices.MaxYieldPerWrite(2), 16);
    // Yields add up over the levels, 6 + 10 = 16, and a level beyond the list adds nothing more.
    EXPECT_EQ(prices.MaxYieldPerWrite(9), 16);
}

// Each step of play between two saves, one write apart, in level 2.
TEST(MoneyLedger, MovingMoneyPassesAndCreditingItTwiceFails) {
    const MoneyPrices prices = Prices();
    struct Step {
        const char* name;
        json before, after;
        bool fault;
    };
    // Buying the tier keeps 30 as 5 + 25. Crediting the pile twice turns 36 into 62, a gain of 26
    // where one write may add 16.
    const Step steps[] = {
        {"a yield into the pile", Save(10, 20, 0, 0, false), Save(10, 26, 0, 0, false), false},
        {"the pile collected", Save(10, 26, 0, 0, false), Save(36, 0, 0, 0, false), false},
        {"the collect zone emptied", Save(10, 0, 40, 0, false), Save(50, 0, 0, 0, false), false},
        {"a tier bought", Save(30, 0, 0, 0, false), Save(5, 0, 0, 1, false), false},
        {"an unlockable bought", Save(90, 0, 0, 0, false), Save(10, 0, 0, 0, true), false},
        {"the pile credited but not emptied", Save(10, 26, 0, 0, false), Save(36, 26, 0, 0, false), true},
        {"the waiting money credited but kept", Save(10, 0, 40, 0, false), Save(50, 0, 40, 0, false), true},
        {"money vanished", Save(10, 26, 0, 0, false), Save(10, 0, 0, 0, false), true},
        {"a tier taken without paying", Save(30, 0, 0, 0, false), Save(30, 0, 0, 1, false), true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::string fault = LedgerFault(Ledger(step.before, prices), Ledger(step.after, prices), 1,
                                              prices.MaxYieldPerWrite(2));
        EXPECT_EQ(!fault.empty(), step.fault) << fault;
    }
}

TEST(MoneyLedger, ManyWritesMayAddTheirYieldsTogether) {
    // Three writes of at most 16 allow 48, so 148 is the last total accepted.
    EXPECT_EQ(LedgerFault(100, 148, 3, 16), "");
    EXPECT_NE(LedgerFault(100, 149, 3, 16), "");
}

}  // namespace
