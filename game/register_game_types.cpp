/*
 * Fills the engine's component registry with the types of the game, so that content can refer to
 * them. RegisterGameTypes adds the engine's own components and the catalogue rules first, then the
 * databases, the managers and the remaining components, and hooks one debug function to scene
 * loading. The order matters where one registration builds on another, as with
 * InjectWithoutWaiting, which edits an entry that must already be there. A new component needs
 * both its include and its Register line here.
 */
#include "game/register_game_types.hpp"

#include "engine/content/engine_types.hpp"
#include "engine/core/component_registry.hpp"

#include "game/composition/analytics_installer.hpp"
#include "game/composition/game_installer.hpp"
#include "game/composition/installer.hpp"
#include "game/conveyor/base_conveyor_block.hpp"
#include "game/conveyor/belt_animator.hpp"
#include "game/conveyor/conveyor_system.hpp"
#include "game/conveyor/conveyor_transportable.hpp"
#include "game/conveyor/mover_block.hpp"
#include "game/conveyor/waiter_block.hpp"
#include "game/data/catalogue_rules.hpp"
#include "game/data/level_design_rules.hpp"
#include "engine/content/startup_hooks.hpp"
#include "game/composition/debug_options.hpp"
#include "game/data/item_database.hpp"
#include "game/data/level_database.hpp"
#include "game/data/stat_database.hpp"
#include "game/display/backpack_item.hpp"
#include "game/display/inventory_renderer.hpp"
#include "game/display/item_base.hpp"
#include "game/guidance/camera_manager.hpp"
#include "game/guidance/compass.hpp"
#include "game/guidance/gps.hpp"
#include "game/guidance/gps_destination.hpp"
#include "game/guidance/tutorial_activator.hpp"
#include "game/guidance/tutorial_controller.hpp"
#include "game/museum/donate_zone.hpp"
#include "game/player/player.hpp"
#include "game/player/player_animator.hpp"
#include "game/player/player_movement.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/level_manager.hpp"
#include "game/progression/stat_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/upgrade_row.hpp"
#include "game/unlockables/trigger_notify_unlockable.hpp"
#include "game/unlockables/unlock_trigger.hpp"
#include "game/museum/collect_money_renderer.hpp"
#include "game/museum/donate_zone.hpp"
#include "game/museum/money_pile.hpp"
#include "game/museum/museum_item.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/level_manager.hpp"
#include "game/progression/stat_manager.hpp"
#include "game/ui/collect_money_display_text.hpp"
#include "game/ui/goal_display_text.hpp"
#include "game/ui/inventory_display_text.hpp"
#include "game/ui/money_display_text.hpp"
#include "game/ui/set_orientation.hpp"
#include "game/unlockables/unlockable_base.hpp"
#include "game/unlockables/unlockable_object.hpp"
#include "game/zones/clean_zone.hpp"
#include "game/zones/complete_zone.hpp"
#include "game/zones/conveyor_drop_zone.hpp"
#include "game/zones/delivery_zone.hpp"
#include "game/zones/dig_renderer.hpp"
#include "game/zones/dig_zone.hpp"
#include "game/zones/dispose_zone.hpp"
#include "game/zones/drop_zone.hpp"
#include "game/zones/pickup_zone.hpp"
#include "game/zones/receiver_zone.hpp"
#include "game/zones/trigger_notify_zone.hpp"
#include "game/zones/zone_base.hpp"

namespace game {
namespace {

// Lets `Self` be injected before `Service`: for two services that receive each other
// and only store the other in Construct, so the container sees no cycle.
template <class Self, class Service>
void InjectWithoutWaiting() {
    const engine::ComponentType* found = engine::ComponentRegistry::Instance().Find(typeid(Self));
    // Without an entry for Self there is nothing to edit, so calling this ahead of Self's
    // registration has no effect and leaves the dependency in place.
    if (!found) return;
    // Works on a copy, because the registry hands out a pointer to const; the edited copy is then
    // registered again.
    engine::ComponentType type = *found;
    // Only the entry for Service is dropped. The other dependencies of Self stay, so those are
    // still waited for.
    std::erase(type.dependencies, std::type_index(typeid(Service)));
    engine::ComponentRegistry::Instance().Register(std::move(type));
}

}  // namespace

void RegisterGameTypes() {
    // The game's templates carry engine components too.
    engine::RegisterEngineComponents();
    Quorvanta::GameName::AddCatalogueRules();
    Quorvanta::GameName::AddLevelDesignRules();
    engine::Register<Quorvanta::GameName::ItemDatabase>();
    engine::Register<Quorvanta::GameName::LevelDatabase>();
    engine::Register<Quorvanta::GameName::StatDatabase>();
    engine::Register<GameManager>();
    engine::Register<StatManager>();
    // GameManager and StatManager each take the other in Construct. With this edge removed,
    // GameManager can be built first, while StatManager still waits for it. It holds only as long
    // as GameManager::Construct just stores the StatManager pointer: a call through it there could
    // reach a StatManager whose save store and stat database are not set yet.
    InjectWithoutWaiting<GameManager, StatManager>();
    // LevelManager keeps its dependency on StatManager, because its Construct subscribes to that
    // object and calls GetSimpleStat at once.
    engine::Register<LevelManager>();
    engine::Register<InventoryRenderer>();
    engine::Register<BackpackItem>();
    engine::Register<ItemBase>();
    // ZoneBase stays ahead of the zone types further down, in keeping with the rule that bases are
    // registered first.
    engine::Register<ZoneBase>();
    engine::Register<DigRenderer>();
    engine::Register<DigZone>();
    engine::Register<DonateZone>();
    engine::Register<UnlockableBase>();
    engine::Register<GPS>();
    engine::Register<GPSDestination>();
    engine::Register<Compass>();
    engine::Register<CameraManager>();
    engine::Register<TutorialController>();
    engine::Register<TutorialActivator>();
    engine::Register<ConveyorTransportable>();
    // The same rule places BaseConveyorBlock before MoverBlock and WaiterBlock.
    engine::Register<BaseConveyorBlock>();
    engine::Register<MoverBlock>();
    engine::Register<WaiterBlock>();
    engine::Register<ConveyorSystem>();
    engine::Register<BeltAnimator>();
    engine::Register<TriggerNotifyZone>();
    engine::Register<PickupZone>();
    engine::Register<CleanZone>();
    engine::Register<CompleteZone>();
    engine::Register<ReceiverZone>();
    engine::Register<ConveyorDropZone>();
    engine::Register<DeliveryZone>();
    engine::Register<DisposeZone>();
    engine::Register<DropZone>();
    engine::Register<UnlockableObject>();
    engine::Register<UnlockTrigger>();
    engine::Register<TriggerNotifyUnlockable>();
    engine::Register<UpgradeRow>();
    engine::Register<UIManager>();
    engine::Register<Quorvanta::GameName::GameInstaller>();
    engine::Register<Quorvanta::GameName::AnalyticsInstaller>();
    engine::Register<Installer>();
    engine::Register<PlayerAnimator>();
    // PlayerMovement derives from engine::CharacterMover, one reason why the engine's components
    // are registered at the top of this function.
    engine::Register<PlayerMovement>();
    engine::Register<Player>();
    // This passes the address of the function without calling it, so registration itself does not
    // run the debug options.
    engine::StartupHooks::AddAfterSceneLoad("DebugOptions.OnStartup", &DebugOptions::OnStartup);
    engine::Register<MoneyDisplayText>();
    engine::Register<InventoryDisplayText>();
    engine::Register<GoalDisplayText>();
    engine::Register<CollectMoneyDisplayText>();
    engine::Register<SetOrientation>();
    engine::Register<MuseumItem>();
    engine::Register<MoneyPile>();
    engine::Register<CollectMoneyRenderer>();
}

}  // namespace game
