#include "game/data/catalogue_rules.hpp"

#include "engine/content/content_check.hpp"
#include "engine/content/content_store.hpp"
#include "game/data/item_database.hpp"
#include "game/data/level_database.hpp"

namespace Quorvanta::GameName {
namespace {

constexpr const char* kItems = "Catalogues/ItemDatabase";
constexpr const char* kLevels = "Catalogues/LevelDatabase";

void CheckLevelItems(engine::ContentStore& store, std::vector<engine::ContentError>& faults) {
    if (!store.Exists(kItems) || !store.Exists(kLevels)) return;
    const auto* items = dynamic_cast<const ItemDatabase*>(store.LoadAsset(kItems));
    const auto* levels = dynamic_cast<const LevelDatabase*>(store.LoadAsset(kLevels));
    if (!items || !levels) return;
    const std::string file = std::string(kLevels) + ".json";
    for (size_t i = 0; i < levels->Levels.size(); ++i) {
        const DataObjects::Level& level = levels->Levels[i];
        const std::string at = "Levels[" + std::to_string(i) + "]";
        if (!items->GetItem(level.CollectableId))
            faults.emplace_back(file, "", at + ".CollectableId",
                                "no item \"" + level.CollectableId + "\" in " + kItems);
        for (size_t j = 0; j < level.LevelItems.size(); ++j) {
            const std::string& id = level.LevelItems[j].ItemId;
            if (id == "Trash" || items->GetItem(id)) continue;
            faults.emplace_back(file, "", at + ".LevelItems[" + std::to_string(j) + "].ItemId",
                                "no item \"" + id + "\" in " + kItems);
        }
    }
}

}  // namespace

void AddCatalogueRules() {
    engine::AddContentRule("catalogue level items", CheckLevelItems);
}

}  // namespace Quorvanta::GameName
