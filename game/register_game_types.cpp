#include "game/register_game_types.hpp"

#include "game/data/item_database.hpp"
#include "game/data/level_database.hpp"
#include "game/data/stat_database.hpp"
#include "game/display/backpack_item.hpp"
#include "game/display/inventory_renderer.hpp"
#include "game/display/item_base.hpp"
#include "game/museum/donate_zone.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/level_manager.hpp"
#include "game/progression/stat_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/upgrade_row.hpp"
#include "game/unlockables/trigger_notify_unlockable.hpp"
#include "game/unlockables/unlock_trigger.hpp"
#include "game/unlockables/unlockable_base.hpp"
#include "game/unlockables/unlockable_object.hpp"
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
    engine::Register<UnlockableObject>();
    engine::Register<UnlockTrigger>();
    engine::Register<TriggerNotifyUnlockable>();
    engine::Register<UpgradeRow>();
    engine::Register<UIManager>();
}

}  // namespace game
