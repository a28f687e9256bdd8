#pragma once

#include <optional>
#include <string>

#include "engine/content/reflect.hpp"
#include "game/data/item_database.hpp"
#include "game/zones/i_item_receiver.hpp"
#include "game/zones/zone_base.hpp"

// A zone items are handed to: the notification of a received item, the storage it was
// given and the catalogue that tells an item's type, shared by every receiving zone.
class ReceiverZone : public ZoneBase, public IItemReceiver {
    TROWEL_REFLECTED;

public:
    void Construct(Quorvanta::GameName::ItemDatabase* itemDatabase);

    engine::Event<>& OnItemReceive() override { return _onItemReceive; }
    engine::Ref<IItemStorage> Storage() const override { return _storage; }
    void SetStorage(engine::Ref<IItemStorage> storage) override { _storage = storage; }
    void InitializeReceiver(IItemStorage* storage) override { _storage = storage; }

protected:
    // The catalogue's type of the item; none when the catalogue lacks it.
    std::optional<DataObjects::ItemType> ItemTypeOf(const std::string& itemId) const;

    engine::Event<> _onItemReceive;
    engine::Ref<IItemStorage> _storage;
    engine::Ref<Quorvanta::GameName::ItemDatabase> _itemDatabase;
};
