#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace endurance {

// What the content says money is worth: the price of every stat tier and unlockable, and what
// each level's exhibit pays into its pile per yield.
struct MoneyPrices {
    std::map<std::string, std::vector<long>> tierCosts;  // stat id → cost of each tier, in order
    std::map<std::string, long> unlockablePrices;        // unlockable id → price
    std::vector<long> yieldPerTick;                      // level 1 first: one yield of its exhibit

    // The most that one save write can add to the ledger in `level`: every exhibit up to it
    // yields at most once between two writes (once per frame, one tick a second).
    long MaxYieldPerWrite(int level) const;
};

MoneyPrices ReadMoneyPrices(const std::filesystem::path& contentDir);

// Money plus every pile, the money waiting at the collect zone, and everything spent on tiers
// and unlockables. Collecting and buying move money between these; only a yield adds to it,
// so a sum credited twice shows as growth no yield explains.
long Ledger(const nlohmann::json& save, const MoneyPrices& prices);

// The fault between two states of the save, `writes` writes apart (empty when none): the
// ledger fell (money vanished) or grew by more than the yields of that many writes.
std::string LedgerFault(long before, long after, long writes, long maxYieldPerWrite);

}  // namespace endurance
