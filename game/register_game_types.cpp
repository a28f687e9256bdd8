#include "game/register_game_types.hpp"

#include "game/data/item_database.hpp"
#include "game/data/level_database.hpp"
#include "game/data/stat_database.hpp"
#include "game/display/backpack_item.hpp"
#include "game/display/inventory_renderer.hpp"
#include "game/display/item_base.hpp"
#include "game/museum/collect_money_renderer.hpp"
#include "game/museum/donate_zone.hpp"
#include "game/museum/money_pile.hpp"
#include "game/museum/museum_item.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/level_manager.hpp"
#include "game/progression/stat_manager.hpp"
#include "game/ui/collect_money_display_text.hpp"
#include "game/ui/inventory_display_text.hpp"
#include "game/ui/money_display_text.hpp"
#include "game/ui/set_orientation.hpp"
#include "game/unlockables/unlockable_base.hpp"
#include "game/zones/zone_base.hpp"

namespace game {

void RegisterGameTypes() {
    engine::Register<Quorvanta::GameName::ItemDatabase>();
    engine::Register<Quorvanta::GameName::LevelDatabase>();
    engine::Register<Quorvanta::GameName::StatDatabase>();
    engine::Register<GameManager>();
    engine::Register<StatManager>();
    engine::Register<LevelManager>();
    engine::Register<InventoryRenderer>();
    engine::Register<BackpackItem>();
    engine::Register<ItemBase>();
    engine::Register<ZoneBase>();
    engine::Register<DonateZone>();
    engine::Register<UnlockableBase>();
    engine::Register<MoneyDisplayText>();
    engine::Register<InventoryDisplayText>();
    engine::Register<CollectMoneyDisplayText>();
    engine::Register<SetOrientation>();
    engine::Register<MuseumItem>();
    engine::Register<MoneyPile>();
    engine::Register<CollectMoneyRenderer>();
}

}  // namespace game
