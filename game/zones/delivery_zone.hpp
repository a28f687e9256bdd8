#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/content/reflect.hpp"
#include "game/data/item_database.hpp"
#include "game/zones/i_item_receiver.hpp"
#include "game/zones/zone_base.hpp"

class GameManager;

// Accepts items of the listed types without keeping them.
class DeliveryZone : public ZoneBase, public IItemReceiver {
    TROWEL_REFLECTED;

public:
    std::vector<DataObjects::ItemType> acceptedItemTypes;

    void Construct(GameManager* gameManager, Quorvanta::GameName::ItemDatabase* itemDatabase);

    engine::Event<>& OnItemReceive() override { return _onItemReceive; }
    engine::Ref<IItemStorage> Storage() const override { return _storage; }
    void SetStorage(engine::Ref<IItemStorage> storage) override { _storage = storage; }
    void InitializeReceiver(IItemStorage*) override {}
    bool CanReceiveItem(DataObjects::ItemType itemType) override;
    bool ReceiveItem(const std::string& itemId, std::function<void(bool)> success) override;

private:
    engine::Ref<GameManager> _gameManager;
    engine::Ref<Quorvanta::GameName::ItemDatabase> _itemDatabase;
    engine::Event<> _onItemReceive;
    engine::Ref<IItemStorage> _storage;
};
