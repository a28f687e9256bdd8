/*
 * Reduces a save to one sum, money held plus money spent, and judges how that sum may change
 * between two saves. ReadMoneyPrices first collects costs and yields from the content; Ledger then
 * prices a save with them, and LedgerFault compares two such sums against the most the yields
 * could have added. Missing or malformed save values count as nothing, while unreadable content
 * files throw.
 */
#include "tools/endurance/money_ledger.hpp"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace endurance {
namespace {

using nlohmann::json;

json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read " + path.string());
    return json::parse(in, nullptr, true, true);
}

// The game's single-precision steps, so the figures agree to the unit.
int RoundToEven(float value) {
    // nearbyint follows the current rounding mode, by default to nearest with ties to even: 2.5
    // becomes 2 and 3.5 becomes 4.
    return static_cast<int>(std::nearbyint(value));
}
// Each step is stored as a float to keep the rounding order. With multiplier 0.5 and base 10, two
// relics give (0.5 * 2 * 2 + 1) * 10 = 30. Zero relics must give 0, as the formula alone would
// give the base yield.
int RelicYield(int relics, float multiplier, int baseYield) {
    if (relics == 0) return 0;
    float value = multiplier * static_cast<float>(relics);
    value = value * static_cast<float>(relics);
    value = value + 1.0f;
    value = value * static_cast<float>(baseYield);
    return RoundToEven(value);
}

// Walks the whole tree, also below a match, so unlockables are found at any depth. One without a
// money requirement gets price 0; for a repeated id the last one read wins.
void FindUnlockables(const json& node, std::map<std::string, long>& prices) {
    if (node.is_array()) {
        for (const auto& child : node) FindUnlockables(child, prices);
        return;
    }
    if (!node.is_object()) return;
    if (node.value("type", std::string()) == "UnlockableObject" && node.contains("fields")) {
        const json& fields = node["fields"];
        const auto id = fields.find("unlockableId");
        const auto requirements = fields.find("unlockRequirements");
        if (id != fields.end() && id->is_string() && requirements != fields.end() &&
            requirements->is_object())
            prices[id->get<std::string>()] = requirements->value("money", 0L);
    }
    for (const auto& [key, child] : node.items()) FindUnlockables(child, prices);
}

// Save values are JSON texts inside strings.
json Nested(const json& save, const std::string& key) {
    // A missing key gives null and broken JSON gives a discarded value; callers test the type, so
    // both add nothing.
    const auto it = save.find(key);
    if (it == save.end() || !it->is_string()) return nullptr;
    return json::parse(it->get<std::string>(), nullptr, false);
}

long Number(const json& save, const std::string& key) {
    const json value = Nested(save, key);
    return value.is_number_integer() ? value.get<long>() : 0;
}

}  // namespace

// Sums the first `level` entries: with yields 6, 6 and 10, level 2 allows 12. Levels past the
// table add nothing more.
long MoneyPrices::MaxYieldPerWrite(int level) const {
    long most = 0;
    for (int i = 0; i < level && i < static_cast<int>(yieldPerTick.size()); ++i)
        most += yieldPerTick[static_cast<std::size_t>(i)];
    return most;
}

MoneyPrices ReadMoneyPrices(const std::filesystem::path& contentDir) {
    MoneyPrices prices;
    const json stats = ReadJson(contentDir / "Catalogues" / "StatDatabase.json");
    for (const auto& stat : stats.at("fields").at("Stats")) {
        auto& costs = prices.tierCosts[stat.at("StatId").get<std::string>()];
        for (const auto& tier : stat.at("UpgradeTiers")) costs.push_back(tier.value("cost", 0L));
    }
    const json levels = ReadJson(contentDir / "Catalogues" / "LevelDatabase.json").at("fields");
    const float multiplier = levels.value("relicMultiplier", 0.0f);
    const int baseYield = levels.value("baseYield", 0);
    const std::size_t count = levels.at("Levels").size();
    // A level's yield comes from the difference one more relic makes. With multiplier 0.5 and base
    // 10, three relics give 55 and two give 30, so level 3 gets 2 * round(25 / 5) = 10.
    for (std::size_t i = 1; i <= count; ++i) {
        const int relics = static_cast<int>(i);
        const int difference =
            RelicYield(relics, multiplier, baseYield) - RelicYield(relics - 1, multiplier, baseYield);
        prices.yieldPerTick.push_back(2L * RoundToEven(static_cast<float>(difference) / 5.0f));
    }
    for (const auto& entry : std::filesystem::directory_iterator(contentDir / "Scenes"))
        if (entry.path().extension() == ".json")
            FindUnlockables(ReadJson(entry.path()), prices.unlockablePrices);
    return prices;
}

long Ledger(const json& save, const MoneyPrices& prices) {
    long total = Number(save, "Money") + Number(save, "moneyToCollect");
    for (const auto& [key, value] : save.items())
        if (key.rfind("collect_", 0) == 0) total += Number(save, key);
    const json tiers = Nested(save, "statTiers");
    if (tiers.is_object())
        for (const auto& [stat, tier] : tiers.items()) {
            const auto costs = prices.tierCosts.find(stat);
            if (costs == prices.tierCosts.end() || !tier.is_number_integer()) continue;
            // A tier of n means the first n costs were paid: costs 10, 25 and 60 at tier 2 add 35.
            // Tiers beyond the list add nothing.
            for (long t = 0; t < tier.get<long>() && t < static_cast<long>(costs->second.size()); ++t)
                total += costs->second[static_cast<std::size_t>(t)];
        }
    constexpr int kUnlocked = 0;
    const json states = Nested(save, "UnlockableStates");
    if (states.is_object())
        for (const auto& [id, state] : states.items()) {
            const auto price = prices.unlockablePrices.find(id);
            if (price != prices.unlockablePrices.end() && state == kUnlocked) total += price->second;
        }
    return total;
}

// Growth up to the limit passes: 3 writes at 12 each allow 36, so 36 is accepted and 37 is
// reported. With 0 writes no growth is allowed.
std::string LedgerFault(long before, long after, long writes, long maxYieldPerWrite) {
    if (after < before)
        return "the money ledger fell from " + std::to_string(before) + " to " + std::to_string(after);
    const long allowed = writes * maxYieldPerWrite;
    if (after - before > allowed)
        return "the money ledger grew by " + std::to_string(after - before) + " in " +
               std::to_string(writes) + " write(s), more than their yields can pay (" +
               std::to_string(allowed) + "): money counted twice";
    return {};
}

}  // namespace endurance
