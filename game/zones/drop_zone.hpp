#pragma once

#include <functional>
#include <string>

#include "engine/content/reflect.hpp"
#include "engine/core/game_object.hpp"
#include "game/data/item_database.hpp"
#include "game/zones/i_item_receiver.hpp"
#include "game/zones/zone_base.hpp"

// Puts received items into a storage of one item type while it has room.
class DropZone : public ZoneBase, public IItemReceiver {
    TROWEL_REFLECTED;

public:
    engine::Ref<engine::GameObject> overrideStorage;  // the storage's object; this one when unset

    void Construct(Quorvanta::GameName::ItemDatabase* itemDatabase);
    void Start() override;

    engine::Event<>& OnItemReceive() override { return _onItemReceive; }
    engine::Ref<IItemStorage> Storage() const override { return _storage; }
    void SetStorage(engine::Ref<IItemStorage> storage) override { _storage = storage; }
    void InitializeReceiver(IItemStorage* storage) override;
    bool CanReceiveItem(DataObjects::ItemType itemType) override;
    bool ReceiveItem(const std::string& itemId, std::function<void(bool)> success) override;

private:
    engine::Event<> _onItemReceive;
    engine::Ref<IItemStorage> _storage;
    engine::Ref<Quorvanta::GameName::ItemDatabase> _itemDatabase;
};
