#pragma once

#include <functional>
#include <string>

#include "engine/content/reflect.hpp"
#include "game/data/item_database.hpp"
#include "game/zones/i_item_receiver.hpp"
#include "game/zones/zone_base.hpp"

// Takes every item; it simply vanishes.
class DisposeZone : public ZoneBase, public IItemReceiver {
    TROWEL_REFLECTED;

public:
    void Construct(Quorvanta::GameName::ItemDatabase* itemDatabase);

    engine::Event<>& OnItemReceive() override { return _onItemReceive; }
    engine::Ref<IItemStorage> Storage() const override { return _storage; }
    void SetStorage(engine::Ref<IItemStorage> storage) override { _storage = storage; }
    void InitializeReceiver(IItemStorage*) override {}
    bool CanReceiveItem(DataObjects::ItemType) override { return true; }
    bool ReceiveItem(const std::string& itemId, std::function<void(bool)> success) override;

private:
    engine::Event<> _onItemReceive;
    engine::Ref<IItemStorage> _storage;
    engine::Ref<Quorvanta::GameName::ItemDatabase> _itemDatabase;
};
