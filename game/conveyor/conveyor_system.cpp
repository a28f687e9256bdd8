/*
 * Carries items along a chain of blocks and delivers them to an output display. InsertItem spawns
 * an item and stamps its start time; each Update turns the time since then into a position in the
 * chain and lets the block there place the item. Items that reach the end are queued and taken off
 * after the pass, since removal changes the list being walked. The riding list is stored on every
 * insert and exit, and Construct restores it, so the dependencies must be assigned before anything
 * rides.
 */
#include "game/conveyor/conveyor_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/float_text.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "framework/save/save_batch.hpp"
#include "game/conveyor/mover_block.hpp"
#include "game/conveyor/waiter_block.hpp"
#include "game/display/backpack_item.hpp"
#include "game/display/inventory_renderer.hpp"
#include "game/progression/level_manager.hpp"

namespace {

std::string DisplayText(const ConveyorTransportable& item) {
    std::string text = item.name();
    text += " (ConveyorTransportable)";
    return text;
}

}  // namespace

void ConveyorSystem::Construct(Quorvanta::GameName::ItemDatabase* itemDatabase, LevelManager* levelManager,
                               Quorvanta::Lite::Utils::ISaveSystem* saveSystem) {
    _itemDatabase = itemDatabase;
    _levelManager = levelManager;
    _saveSystem = saveSystem;
    // Must come last: restoring reads the store, the level index and the item database assigned
    // above.
    RestoreRidingItems();
}

void ConveyorSystem::Update() {
    Process(engine::Time::unscaledTime());
}

bool ConveyorSystem::InsertItem(const std::string& itemId) {
    const DataObjects::Item* item = _itemDatabase->GetItem(itemId);
    if (!item) return false;
    // The piece count before the increment becomes the item's index: with 4 pieces the find gets
    // index 4 and the count goes to 5.
    ConveyorTransportable* transportable = Spawn(*item, _levelManager->levelPieces());
    if (!transportable) return false;
    // Opened before the first write so that it spans both the stored riding list and the piece
    // count update.
    const Quorvanta::Lite::Utils::SaveBatch batch(_saveSystem.get());
    Insert(*transportable);
    SaveRidingItems();
    // Trash rides like any other item but does not count as a level piece.
    if (item->ItemType != DataObjects::ItemType::Trash)
        _levelManager->SetLevelPieces(engine::Mathf::SaturatingAdd(_levelManager->levelPieces(), 1));
    return true;
}

// Returns null, after logging, when the item has no template or the template lacks a needed
// component. In the second case the copy already made is destroyed, so no stray object stays in
// the scene.
ConveyorTransportable* ConveyorSystem::Spawn(const DataObjects::Item& item, int index) {
    if (!item.staticTemplate) {
        std::string text = "Item has no template: ";
        text += item.ItemId();
        engine::Log::Error(text);
        return nullptr;
    }
    engine::GameObject& made = engine::Instantiate(*item.staticTemplate);
    auto* visual = made.GetComponent<BackpackItem>();
    auto* transportable = made.GetComponent<ConveyorTransportable>();
    if (!visual || !transportable) {
        std::string text =
            "Item template cannot ride a belt (needs BackpackItem and ConveyorTransportable): ";
        text += item.ItemId();
        engine::Log::Error(text);
        engine::Destroy(made);
        return nullptr;
    }
    visual->Activate(index, item.ItemId());
    return transportable;
}

// Also the null guard for RidingItemsKey, which dereferences the display and the level manager
// unchecked. Call this first.
bool ConveyorSystem::KeepsRidingItems() const {
    return _saveSystem && _levelManager && inventoryRenderer && inventoryRenderer->saveInventory;
}

// The level index is part of the key, so each level keeps its own belt; level 2 gives the
// display's key followed by "_onBelt_2".
std::string ConveyorSystem::RidingItemsKey() const {
    return inventoryRenderer->SaveKey() + "_onBelt_" + std::to_string(_levelManager->currentLevelIndex());
}

void ConveyorSystem::SaveRidingItems() {
    if (!KeepsRidingItems()) return;
    std::vector<std::pair<std::string, int>> riding;
    // Stores id and index in belt order, without times, so how far an item had come is not kept.
    // Destroyed items and those without a BackpackItem are left out.
    for (const QueueItem& q : _itemsOnBelt) {
        if (!q.Item) continue;
        if (const auto* visual = q.Item->GetComponent<BackpackItem>())
            riding.emplace_back(visual->currentItemId, visual->currentIndex);
    }
    _saveSystem->SetValue(RidingItemsKey(), riding, Quorvanta::Lite::Utils::SaveMode::Force);
}

// Finds that were riding when the game ended start their ride again.
void ConveyorSystem::RestoreRidingItems() {
    if (!KeepsRidingItems()) return;
    std::vector<std::pair<std::string, int>> riding;
    try {
        riding = _saveSystem->GetValue<std::vector<std::pair<std::string, int>>>(RidingItemsKey());
    } catch (const std::exception& e) {
        engine::Log::Warning("Stored belt " + RidingItemsKey() + " cannot be read: " + e.what());
        return;
    }
    // Bounds how many objects a stored list can spawn at start.
    if (riding.size() > InventoryRenderer::kMaxStoredItems) {
        engine::Log::Warning("Stored belt " + RidingItemsKey() + " holds " + std::to_string(riding.size()) +
                             " items, more than a belt can hold; keeping the first " +
                             std::to_string(InventoryRenderer::kMaxStoredItems));
        riding.resize(InventoryRenderer::kMaxStoredItems);
    }
    for (const auto& [itemId, index] : riding) {
        const DataObjects::Item* item = _itemDatabase->GetItem(itemId);
        if (!item) {
            engine::Log::Warning("Item not found: " + itemId);
            continue;
        }
        // Uses the stored index and leaves the piece count alone, because the find was counted
        // when it was first inserted. Insert stamps the current time, which is why the ride starts
        // over.
        if (ConveyorTransportable* transportable = Spawn(*item, index)) Insert(*transportable);
    }
}

void ConveyorSystem::Insert(ConveyorTransportable& target) {
    // InsertTime must come from the same clock that Update passes to Process, or the progress
    // would be wrong.
    _itemsOnBelt.push_back({engine::Time::unscaledTime(), engine::Ref<ConveyorTransportable>(target)});
    FreezeObjects(target.transform(), true);
}

void ConveyorSystem::FreezeObjects(engine::Transform& target, bool freeze) {
    // Blocks place the item directly, so its bodies are made kinematic and the collider beside
    // each body is switched off to keep physics from interfering. Passing false reverses both.
    for (engine::Rigidbody* body : target.gameObject().GetComponentsInChildren<engine::Rigidbody>(true)) {
        body->isKinematic = freeze;
        if (auto* collider = body->GetComponent<engine::Collider>()) collider->SetEnabled(!freeze);
    }
}

void ConveyorSystem::Process(float time) {
    // Guarantees at least one block and a positive duration, which ProcessItem relies on for its
    // division and for _blocks.back().
    if (!CanRun()) {
        ReportFaultOnce();
        return;
    }
    // Only the items present when the pass starts ride this frame.
    const size_t riding = _itemsOnBelt.size();
    for (size_t i = 0; i < riding; ++i) ProcessItem(time, _itemsOnBelt[i]);
    // The entry is copied and its item checked again, because a subscriber to an earlier exit may
    // have destroyed it.
    for (size_t i = 0; i < _exitQueue.size(); ++i) {
        const QueueItem q = _exitQueue[i];
        if (!q.Item) continue;
        std::string text = "Item exited: ";
        text += DisplayText(*q.Item);
        engine::Log::Info(text);
        Exit(q);
    }
    _exitQueue.clear();
    DropLostItems();
}

// Taken by value: a block may put items on the belt and move the list.
void ConveyorSystem::ProcessItem(float time, QueueItem q) {
    if (!q.Item) return;
    // Share of the whole ride done so far. Inserted at 10 with a duration of 8, an item at time 13
    // has p = 0.375; a time before the insert is clamped to 0.
    float p = (time - q.InsertTime) / _duration;
    if (p < 0) p = 0;
    if (p >= 1) {
        // A frame can jump past the end, say from 0.95 to 1.02, so the last block is given exactly
        // 1 to bring the item to its final place.
        if (BaseConveyorBlock* last = _blocks.back().get()) last->Process(1, *q.Item);
        _exitQueue.push_back(q);
        return;
    }
    const size_t blockCount = _blocks.size();
    // Every block gets an equal share of the duration, whatever its own length. With 4 blocks, p =
    // 0.375 gives x = 1.5: block 1 at progress 0.5.
    const float x = p * static_cast<float>(blockCount);
    // Rounding may land x on the block count just below p = 1.
    const size_t index = std::min(static_cast<size_t>(std::floor(x)), blockCount - 1);
    const float progress = x - static_cast<float>(index);
    if (BaseConveyorBlock* block = _blocks[index].get()) block->Process(progress, *q.Item);
}

void ConveyorSystem::Exit(ConveyorTransportable& target) {
    auto it = GetQueueItem(target);
    if (it == _itemsOnBelt.end()) return;
    // Copied because the other overload erases the entry from the list, which would leave a
    // reference into it dangling.
    const QueueItem q = *it;
    Exit(q);
}

void ConveyorSystem::Exit(const QueueItem& q) {
    auto it = std::find_if(_itemsOnBelt.begin(), _itemsOnBelt.end(),
                           [&](const QueueItem& riding) { return riding.Item == q.Item; });
    // Already taken off, e.g. by a subscriber of an earlier exit in the same frame.
    if (it == _itemsOnBelt.end()) return;
    // Off the belt and onto the display in one write, so a crash keeps the find in one place.
    const Quorvanta::Lite::Utils::SaveBatch batch(_saveSystem.get());
    // Erased before any event is raised, so a subscriber that calls Exit for the same item finds
    // nothing and the find is not delivered twice.
    _itemsOnBelt.erase(it);
    SaveRidingItems();
    ConveyorTransportable* item = q.Item.get();
    if (!item) return;
    // Id and index are read from the item's own component, so delivery comes before Destroy.
    if (auto* visual = item->GetComponent<BackpackItem>()) {
        ItemExit(visual->currentItemId, visual->currentIndex);
    } else {
        std::string text = "Item left the belt without a BackpackItem: ";
        text += DisplayText(*item);
        engine::Log::Error(text);
    }
    engine::Destroy(item->gameObject());
    _onItemExited.Raise(*item);
}

// Matches by address; returns end() when the item is not riding.
std::vector<QueueItem>::iterator ConveyorSystem::GetQueueItem(const ConveyorTransportable& target) {
    return std::find_if(_itemsOnBelt.begin(), _itemsOnBelt.end(),
                        [&](const QueueItem& q) { return q.Item.get() == &target; });
}

void ConveyorSystem::ItemExit(const std::string& itemId, int index) {
    // Raised before the display is checked, so subscribers hear of the exit even when the find has
    // nowhere to go.
    OnItemExit.Raise();
    if (!inventoryRenderer) {
        std::string text = "Conveyor belt has no output display, the find is lost: ";
        text += itemId;
        engine::Log::Warning(text);
        return;
    }
    inventoryRenderer->AddItem(itemId, true, index);
}

void ConveyorSystem::DropLostItems() {
    // An item destroyed by someone else while riding can neither be placed nor delivered.
    std::erase_if(_itemsOnBelt, [](const QueueItem& q) { return !q.Item; });
}

void ConveyorSystem::AddBeltRenderer(const std::vector<engine::Ref<engine::Renderer>>& renderers) {
    if (renderers.empty()) return;
    // The first renderer ever added supplies the material that all later ones share. If that entry
    // is unset while no material is held yet, the whole call is ignored.
    if (!_beltMaterialInstance) {
        if (!renderers.front()) return;
        _beltMaterialInstance = renderers.front()->material();
    }
    for (const auto& renderer : renderers) {
        if (!renderer) continue;
        // A renderer already on the belt is skipped, so adding it twice is harmless.
        if (std::find(_beltRenderers.begin(), _beltRenderers.end(), renderer) != _beltRenderers.end())
            continue;
        _beltRenderers.push_back(renderer);
        renderer->SetMaterial(_beltMaterialInstance);
    }
}

// Rebuilds the chain from the child blocks; the order in which they are returned is the order of
// the ride. Speed or duration depends on the blocks, so it is worked out again afterwards.
void ConveyorSystem::GetBlocks() {
    _blocks.clear();
    for (BaseConveyorBlock* block : GetComponentsInChildren<BaseConveyorBlock>()) _blocks.emplace_back(block);
    UpdateDurationSpeed();
}

void ConveyorSystem::DebugInsertBox() {
    InsertItem("VasePiece");
}

// One figure is given and the other derived: with _durationBased set the speed follows from the
// duration, otherwise the duration follows from the speed.
void ConveyorSystem::UpdateDurationSpeed() {
    if (_durationBased) {
        UpdateSpeed();
        return;
    }
    _duration = GetTotalDuration(_conveyorSpeed);
}

// Waiters take fixed seconds, so movers must cover their path in what is left. A duration of 10
// with 2 seconds of waiting and a path of 4 gives 4 / 8 = 0.5. If nothing is left, the speed stays
// as it was and a warning is logged.
void ConveyorSystem::UpdateSpeed() {
    float waits = 0;
    float path = 0;
    for (const auto& block : _blocks) {
        if (!block) continue;
        if (dynamic_cast<const MoverBlock*>(block.get())) path += block->GetUnitDuration();
        if (dynamic_cast<const WaiterBlock*>(block.get())) waits += block->GetUnitDuration();
    }
    const float remaining = _duration - waits;
    if (remaining > 0) {
        _conveyorSpeed = path / remaining;
        return;
    }
    std::string text = "Not enough duration for the conveyor system! Missing ";
    text += engine::FloatText(remaining);
    text += " seconds.";
    engine::Log::Warning(text);
}

void ConveyorSystem::UpdateDuration() {
    _duration = GetTotalDuration(_conveyorSpeed);
}

// Inverse of UpdateSpeed for movers and waiters: 2 seconds of waiting plus a path of 4 at speed
// 0.5 gives 2 + 8 = 10. Unset blocks add nothing.
float ConveyorSystem::GetTotalDuration(float speed) const {
    float total = 0;
    for (const auto& block : _blocks) {
        if (!block) continue;
        if (dynamic_cast<const WaiterBlock*>(block.get())) {
            total += block->GetUnitDuration();
        } else if (dynamic_cast<const MoverBlock*>(block.get())) {
            total += block->GetUnitDuration() / speed;
        } else {
            total += block->GetUnitDuration() / 1;
        }
    }
    return total;
}

bool ConveyorSystem::CanRun() const {
    return !_blocks.empty() && _duration > 0;
}

void ConveyorSystem::ReportFaultOnce() {
    // Process gets here every frame while the belt cannot run; the flag keeps the log to one
    // message per belt.
    if (_faultReported) return;
    _faultReported = true;
    std::string text = "Conveyor belt ";
    text += name();
    text += " does nothing:";
    if (_blocks.empty()) text += " _blocks: the belt has no blocks;";
    // Written as a negated comparison so that NaN counts as a fault too, matching CanRun.
    if (!(_duration > 0)) {
        text += " _duration: must be greater than 0, is ";
        text += engine::FloatText(_duration);
        text += ";";
    }
    // Drops the semicolon left by the last fault. At least one was added, since this runs only
    // when CanRun is false.
    text.pop_back();
    engine::Log::Error(text);
}

// Gathers every fault instead of stopping at the first, and is stricter than CanRun: unset blocks,
// bad mover paths, waiters without a positive time and a missing display are reported here
// although the belt would still run.
void ConveyorSystem::CheckData(engine::DataFaults& faults) const {
    if (_blocks.empty()) faults.push_back({"_blocks", "the belt has no blocks"});
    for (size_t i = 0; i < _blocks.size(); ++i) {
        const std::string field = "_blocks[" + std::to_string(i) + "]";
        if (!_blocks[i]) {
            faults.push_back({field, "is not set"});
            continue;
        }
        if (const auto* mover = dynamic_cast<const MoverBlock*>(_blocks[i].get())) {
            const std::vector<std::string> pathFaults = mover->Validate();
            for (const std::string& fault : pathFaults) faults.push_back({field, fault});
            // Too few waypoints make no length either; that fault says it already.
            if (pathFaults.empty() && !(mover->length() > 0))
                faults.push_back(
                    {field, "_length: must be greater than 0, is " + engine::FloatText(mover->length())});
        }
        // The belt's speed and duration are worked out from the blocks' figures.
        if (const auto* waiter = dynamic_cast<const WaiterBlock*>(_blocks[i].get()))
            if (!(waiter->GetUnitDuration() > 0))
                faults.push_back({field, "_duration: must be greater than 0, is " +
                                             engine::FloatText(waiter->GetUnitDuration())});
    }
    if (!(_duration > 0))
        faults.push_back({"_duration", "must be greater than 0, is " + engine::FloatText(_duration)});
    else if (_duration > kMaxDuration)
        faults.push_back({"_duration", "must be at most " + engine::FloatText(kMaxDuration) + " seconds, is " +
                                           engine::FloatText(_duration)});
    // A belt timed by its duration works its speed out from it.
    if (!_durationBased && !(_conveyorSpeed > 0))
        faults.push_back(
            {"_conveyorSpeed", "must be greater than 0, is " + engine::FloatText(_conveyorSpeed)});
    if (!inventoryRenderer) faults.push_back({"inventoryRenderer", "is not set"});
}

TROWEL_COMPONENT(ConveyorSystem, "ConveyorSystem", TROWEL_FIELD(_durationBased), TROWEL_FIELD(_duration),
                 TROWEL_FIELD(_conveyorSpeed), TROWEL_FIELD(_blocks), TROWEL_FIELD(_onItemExited),
                 TROWEL_FIELD(DebugBox), TROWEL_FIELD(inventoryRenderer), TROWEL_FIELD(OnItemExit),
                 TROWEL_METHOD(InsertItem), TROWEL_METHOD(GetBlocks), TROWEL_METHOD(DebugInsertBox))
