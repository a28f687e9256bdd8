/*
 * Reads the save directory into a SaveSnapshot and compares snapshots. ReadSave checks the shape
 * of the data and hash files first, then the hash, and only then lets ReadProgress and Ledger take
 * figures from the data, so these can rely on every value being text. What is wrong with a save is
 * put in the snapshot's fault instead of being thrown, whereas unreadable content files do throw.
 * Regressions and LedgerFault take an earlier and a later snapshot, in that order.
 */
#include "tools/endurance/save_snapshot.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

#include <sstream>
#include <stdexcept>
#include "engine/crypto/crypto.hpp"
#include "framework/save/staged_file.hpp"

namespace endurance {
namespace {

using nlohmann::json;

// Returns false only if the file cannot be opened; an empty file gives true and empty text, a
// difference ReadSave depends on. Binary mode keeps the bytes exactly as the hash needs them.
bool ReadWhole(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// The save keeps every value as text; structured values are JSON inside that text.
json Nested(const json& save, const std::string& key) {
    // Taking the value as a string relies on CheckShape having passed. Broken inner JSON yields a
    // discarded value, which callers sort out by testing the type.
    const auto it = save.find(key);
    if (it == save.end()) return nullptr;
    return json::parse(it->get<std::string>(), nullptr, false);
}

long Number(const json& save, const std::string& key, long fallback) {
    const auto it = save.find(key);
    if (it == save.end()) return fallback;
    try {
        return std::stol(it->get<std::string>());
    } catch (const std::exception&) {
        return fallback;
    }
}

// The lambda takes unsigned char because tolower is undefined for negative char values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Gives 3 for "levelPieces_3" with prefix "levelPieces_", and -1 for another prefix, a suffix that
// does not start as a number or one too large for int.
int SuffixNumber(const std::string& key, const std::string& prefix) {
    if (key.rfind(prefix, 0) != 0) return -1;
    try {
        return std::stoi(key.substr(prefix.size()));
    } catch (const std::exception&) {
        return -1;
    }
}

void ReadProgress(const json& save, const std::vector<std::string>& collectables, SaveSnapshot& snapshot) {
    snapshot.version = Number(save, "_v", -1);
    snapshot.level = static_cast<int>(Number(save, "currentLevel", 1));
    snapshot.money = Number(save, "Money", 0);
    if (save.contains("statTiers")) snapshot.statTiers = save["statTiers"].get<std::string>();
    if (save.contains("UnlockableStates")) snapshot.unlockables = save["UnlockableStates"].get<std::string>();
    // Every known collectable gets an entry, 0 if the save lacks it, so later comparisons see the
    // full set.
    for (const auto& id : collectables) snapshot.exhibitPieces[id] = static_cast<int>(Number(save, id, 0));

    for (const auto& [key, value] : save.items()) {
        if (const int level = SuffixNumber(key, "levelPieces_"); level >= 0)
            snapshot.levelPieces[level] = static_cast<int>(Number(save, key, 0));
        // A list that is not an array leaves no entry, which Regressions reports as lost if an
        // earlier snapshot had one.
        if (const int level = SuffixNumber(key, "itemlist_"); level >= 0) {
            const json list = Nested(save, key);
            if (list.is_array()) snapshot.findsLeft[level] = static_cast<int>(list.size());
        }
        // Only cells that are exactly true count, summed over all dig zones into one figure.
        if (key.rfind("digzone_", 0) == 0) {
            const json grid = Nested(save, key);
            if (!grid.is_array()) continue;
            for (const auto& row : grid)
                if (row.is_array())
                    snapshot.dugCells += static_cast<int>(std::count(row.begin(), row.end(), json(true)));
        }
    }

    // Levels count from 1 and collectables from 0, so level 3 uses entry 2. Outside the list the
    // piece figures stay untouched.
    const int index = snapshot.level - 1;
    if (index < 0 || index >= static_cast<int>(collectables.size())) return;
    const std::string& piece = collectables[static_cast<std::size_t>(index)];
    snapshot.shownPieces = snapshot.exhibitPieces[piece];
    const json backpack = Nested(save, "inventory");
    // Once the exhibit is complete and the key taken, spare pieces no longer matter.
    snapshot.levelDone = backpack.is_object() && backpack.contains("key");
    // The backpack is looked up by the lower-case id, while the exhibit count above uses the id as
    // the catalogue spells it.
    if (backpack.is_object() && backpack.contains(Lower(piece)) && backpack[Lower(piece)].is_number_integer())
        snapshot.carriedPieces += backpack[Lower(piece)].get<int>();
    // On the shelf, and on the belt towards it.
    for (const std::string& key : {std::string("savedInventory_cleanerOutput"),
                                   "savedInventory_cleanerOutput_onBelt_" + std::to_string(snapshot.level)}) {
        // Shelf and belt hold one entry per piece, so each match adds one, unlike the backpack,
        // which stores a number.
        const json stack = Nested(save, key);
        if (!stack.is_array()) continue;
        for (const auto& entry : stack)
            if (entry.is_object() && Lower(entry.value("Item1", std::string())) == Lower(piece))
                ++snapshot.carriedPieces;
    }
}

// The file as a JSON object of text values, or a description of what is wrong with it.
std::string CheckShape(const std::string& text, json& parsed) {
    // Parsing without exceptions turns cut-off text into a discarded value, so a half-written file
    // becomes a description rather than an exception.
    parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return "is not complete JSON (" + std::to_string(text.size()) + " bytes)";
    if (!parsed.is_object()) return "is not a JSON object";
    for (const auto& [key, value] : parsed.items())
        if (!value.is_string()) return "holds a value that is not text under \"" + key + "\"";
    return {};
}

}  // namespace

// Cleaned pieces that are neither shown nor carried: 5 cleaned, 3 shown and 1 carried leave 1
// missing. Without a count for the level, or once it is done, the answer is 0.
int SaveSnapshot::MissingPieces() const {
    const auto cleaned = levelPieces.find(level);
    if (cleaned == levelPieces.end() || levelDone) return 0;
    return cleaned->second - shownPieces - carriedPieces;
}

SaveSnapshot ReadSave(const std::filesystem::path& dataDir, const std::vector<std::string>& collectables,
                      const std::string& hashKey, const MoneyPrices& prices) {
    SaveSnapshot snapshot;
    std::error_code error;
    // The error-code forms keep an unreadable directory from throwing; the loop then just ends.
    for (std::filesystem::directory_iterator it(dataDir, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if ((name.rfind("SaveData", 0) == 0) && Quorvanta::Lite::Utils::StagedFile::IsTemporaryName(name))
            snapshot.stagedFileLeft = true;
    }

    std::string dataText;
    json data;
    snapshot.dataPresent = ReadWhole(dataDir / "SaveData", dataText);
    // The empty file is what a start leaves before its first write.
    if (snapshot.dataPresent && !dataText.empty())
        if (const auto fault = CheckShape(dataText, data); !fault.empty())
            snapshot.fault = "SaveData " + fault;

    std::string hashText;
    json hash;
    snapshot.hashPresent = ReadWhole(dataDir / "SaveData_hash", hashText);
    // The hash file is examined only if the data had no fault, so the first fault found is the one
    // kept.
    if (snapshot.hashPresent && snapshot.fault.empty()) {
        if (const auto fault = CheckShape(hashText, hash); !fault.empty())
            snapshot.fault = "SaveData_hash " + fault;
        else if (!hash.contains("hash"))
            snapshot.fault = "SaveData_hash has no \"hash\"";
    }
    // A missing or empty data file returns here without a fault, so a fresh start does not count
    // as damage.
    if (!snapshot.fault.empty() || !snapshot.dataPresent || dataText.empty()) return snapshot;

    // The hash covers the raw file text, not the parsed JSON, so even a change in spacing alters
    // it. The digest is compared in its JSON form, quotes included. A mismatch only clears
    // hashMatches; the caller decides what it means.
    const engine::Crypto::Md5Digest digest = engine::Crypto::HmacMd5(hashKey, dataText);
    const std::string expected = json(engine::Crypto::Base64Encode(digest)).dump();
    snapshot.hashMatches = snapshot.hashPresent && hash["hash"].get<std::string>() == expected;
    // Inner values may still have the wrong type, such as a number under "Item1", and the JSON
    // library throws on these. The fault then marks the partly filled snapshot.
    try {
        ReadProgress(data, collectables, snapshot);
        snapshot.ledger = Ledger(data, prices);
    } catch (const std::exception& e) {
        snapshot.fault = std::string("SaveData cannot be read as the game writes it: ") + e.what();
    }
    return snapshot;
}

// The version difference serves as the number of writes: 10 to 13 is three. The higher of the two
// levels sets the yield, since the level may have risen in between. Without an earlier version or
// a newer later one, nothing is compared.
std::string LedgerFault(const SaveSnapshot& before, const SaveSnapshot& after, const MoneyPrices& prices) {
    if (before.version < 0 || after.version <= before.version) return {};
    const long most = prices.MaxYieldPerWrite(std::max(before.level, after.level));
    const std::string fault = LedgerFault(before.ledger, after.ledger, after.version - before.version, most);
    if (fault.empty()) return {};
    return fault + " (version " + std::to_string(before.version) + " to " + std::to_string(after.version) +
           ")";
}

// Collects every step back instead of stopping at the first. Equal values pass, and an exhibit or
// level count absent from the later save is taken as 0.
std::vector<std::string> Regressions(const SaveSnapshot& before, const SaveSnapshot& after) {
    std::vector<std::string> found;
    const auto fell = [&](const std::string& what, long was, long now) {
        if (now < was)
            found.push_back(what + " fell from " + std::to_string(was) + " to " + std::to_string(now));
    };
    fell("save version", before.version, after.version);
    fell("level", before.level, after.level);
    fell("dug cells", before.dugCells, after.dugCells);
    for (const auto& [id, pieces] : before.exhibitPieces) {
        const auto now = after.exhibitPieces.find(id);
        fell(id + " pieces shown", pieces, now == after.exhibitPieces.end() ? 0 : now->second);
    }
    for (const auto& [level, pieces] : before.levelPieces) {
        const auto now = after.levelPieces.find(level);
        fell("level " + std::to_string(level) + " cleaned finds", pieces,
             now == after.levelPieces.end() ? 0 : now->second);
    }
    // Finds left to reveal run the other way: 7 going to 5 is progress, 7 going to 8 is reported.
    for (const auto& [level, left] : before.findsLeft) {
        const auto now = after.findsLeft.find(level);
        if (now == after.findsLeft.end())
            found.push_back("level " + std::to_string(level) + " lost its list of finds");
        else if (now->second > left)
            found.push_back("level " + std::to_string(level) + " finds to reveal grew from " +
                            std::to_string(left) + " to " + std::to_string(now->second));
    }
    // Money may fall when something was bought, so any change in tiers or unlockables skips this
    // check; the ledger, which includes spending, covers that case.
    const bool bought = before.statTiers != after.statTiers || before.unlockables != after.unlockables;
    if (!bought) fell("money", before.money, after.money);
    return found;
}

std::string ReadHashKey(const std::filesystem::path& contentDir) {
    const auto path = contentDir / "Resources" / "Quorvanta" / "SaveSettings.json";
    std::string text;
    if (!ReadWhole(path, text)) throw std::runtime_error("Cannot read " + path.string());
    // The key is stored as a number, and its decimal text is what goes into the HMAC.
    return std::to_string(json::parse(text).at("fields").at("_hashKey").get<long long>());
}

// The order of the catalogue matters: ReadProgress finds a level's piece by its position in this
// list.
std::vector<std::string> ReadCollectables(const std::filesystem::path& contentDir) {
    const auto path = contentDir / "Catalogues" / "LevelDatabase.json";
    std::string text;
    if (!ReadWhole(path, text)) throw std::runtime_error("Cannot read " + path.string());
    const json catalogue = json::parse(text);
    std::vector<std::string> collectables;
    for (const auto& level : catalogue.at("fields").at("Levels"))
        collectables.push_back(level.at("CollectableId").get<std::string>());
    return collectables;
}

}  // namespace endurance
