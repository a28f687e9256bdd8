#pragma once

#include <string>
#include <vector>

#include "engine/content/data_fault.hpp"
#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/flow/event.hpp"
#include "engine/media/material.hpp"
#include "engine/media/renderer.hpp"
#include "framework/save/isave_system.hpp"
#include "game/conveyor/base_conveyor_block.hpp"
#include "game/conveyor/conveyor_transportable.hpp"
#include "game/conveyor/queue_item.hpp"
#include "game/data/item_database.hpp"

class InventoryRenderer;
class LevelManager;

// A timed belt: every item rides for the same duration, split evenly over the blocks, then
// leaves into the output display. Works on the unscaled clock, never on physics, so it
// cannot jam and keeps moving while the game is paused.
class ConveyorSystem : public engine::Component {
    TROWEL_REFLECTED;

public:
    engine::Ref<ConveyorTransportable> DebugBox;
    engine::Ref<InventoryRenderer> inventoryRenderer;
    engine::Event<> OnItemExit;

    void Construct(Quorvanta::GameName::ItemDatabase* itemDatabase, LevelManager* levelManager,
                   Quorvanta::Lite::Utils::ISaveSystem* saveSystem);
    void Update() override;

    float Speed() const { return _conveyorSpeed; }
    void SetSpeed(float speed) { _conveyorSpeed = speed; }
    float Duration() const { return _duration; }
    void SetDuration(float duration) { _duration = duration; }
    float BeltSpeed() const { return _conveyorSpeed; }
    bool DurationBased() const { return _durationBased; }
    void SetDurationBased(bool durationBased) { _durationBased = durationBased; }
    const std::vector<engine::Ref<BaseConveyorBlock>>& Blocks() const { return _blocks; }
    const std::vector<QueueItem>& ItemsOnBelt() const { return _itemsOnBelt; }
    engine::Event<ConveyorTransportable&>& OnItemExited() { return _onItemExited; }
    const engine::MaterialHandle& BeltMaterial() const { return _beltMaterialInstance; }

    bool InsertItem(const std::string& itemId);
    void Insert(ConveyorTransportable& target);
    void Exit(ConveyorTransportable& target);
    void ItemExit(const std::string& itemId, int index);
    bool IsStuck() const { return false; }
    void AddBeltRenderer(const std::vector<engine::Ref<engine::Renderer>>& renderers);
    void Process(float time);

    // Editor steps; the stored duration alone drives the belt at run time.
    void GetBlocks();
    void DebugInsertBox();
    void UpdateDurationSpeed();
    void UpdateSpeed();
    void UpdateDuration();
    float GetTotalDuration(float speed) const;

    // The longest ride a belt may give an item, in seconds.
    static constexpr float kMaxDuration = 600;

    // Content faults, each naming its field; empty when the belt is sound.
    void CheckData(engine::DataFaults& faults) const override;

private:
    bool CanRun() const;
    void ReportFaultOnce();
    void ProcessItem(float time, QueueItem q);
    void Exit(const QueueItem& q);
    std::vector<QueueItem>::iterator GetQueueItem(const ConveyorTransportable& target);
    void FreezeObjects(engine::Transform& target, bool freeze);
    void DropLostItems();
    ConveyorTransportable* Spawn(const DataObjects::Item& item, int index);
    // A belt whose output display keeps its finds also keeps the finds on their way there.
    bool KeepsRidingItems() const;
    std::string RidingItemsKey() const;
    void SaveRidingItems();
    void RestoreRidingItems();

    bool _durationBased = false;
    float _duration = 2;
    float _conveyorSpeed = 1;
    std::vector<engine::Ref<BaseConveyorBlock>> _blocks;
    engine::Event<ConveyorTransportable&> _onItemExited;
    std::vector<QueueItem> _itemsOnBelt;
    std::vector<QueueItem> _exitQueue;
    engine::MaterialHandle _beltMaterialInstance;
    std::vector<engine::Ref<engine::Renderer>> _beltRenderers;
    engine::Ref<Quorvanta::GameName::ItemDatabase> _itemDatabase;
    engine::Ref<LevelManager> _levelManager;
    engine::Ref<Quorvanta::Lite::Utils::ISaveSystem> _saveSystem;
    bool _faultReported = false;
};
