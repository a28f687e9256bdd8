#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/endurance/money_ledger.hpp"

namespace endurance {

// What the harness reads of a data directory: whether the two save files are whole, and the progress
// they hold.
struct SaveSnapshot {
    bool dataPresent = false;
    bool hashPresent = false;
    std::string fault;  // empty when every present file is complete JSON of the right shape
    long version = -1;
    bool hashMatches = true;      // the hash file holds the HMAC of the data file (or there is no data yet)
    bool stagedFileLeft = false;  // a temporary file of an unfinished write

    int level = 1;
    std::map<std::string, int> exhibitPieces;  // collectable id → pieces shown
    std::map<int, int> levelPieces;            // level → finds put on the clean belt
    std::map<int, int> findsLeft;              // level → finds still to be revealed
    int dugCells = 0;
    long money = 0;
    long ledger = 0;  // see Ledger()
    std::string statTiers;
    std::string unlockables;
    int shownPieces = 0;     // current level's exhibit
    int carriedPieces = 0;   // in the backpack, on the shelf and on the belt
    bool levelDone = false;  // the key is in the backpack

    bool complete() const { return fault.empty(); }
    // Pieces of the current level that left the list and are nowhere now: riding a belt when the game
    // ended, or between two writes.
    int MissingPieces() const;
};

// collectables: each level's exhibit piece id, level 1 first.
// hashKey: the save settings' key, in decimal.
SaveSnapshot ReadSave(const std::filesystem::path& dataDir, const std::vector<std::string>& collectables,
                      const std::string& hashKey, const MoneyPrices& prices);

// The ledger's fault from before to after, or empty: money that vanished, or grew by more than
// the yields of the writes between them.
std::string LedgerFault(const SaveSnapshot& before, const SaveSnapshot& after, const MoneyPrices& prices);

// Each way progress went backwards from before to after; empty when none did. Money may fall only with
// a purchase.
std::vector<std::string> Regressions(const SaveSnapshot& before, const SaveSnapshot& after);

// The key of the content's save settings, in decimal.
std::string ReadHashKey(const std::filesystem::path& contentDir);

// The collectable of every level, read from the content's level catalogue.
std::vector<std::string> ReadCollectables(const std::filesystem::path& contentDir);

}  // namespace endurance
