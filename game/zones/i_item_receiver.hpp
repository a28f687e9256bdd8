/*
 * Sets the contract for handing items over: the question whether an item fits is asked by type,
 * but the handover itself is by id, so an implementer that cares about the type must look it up.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/core/ref.hpp"
#include "engine/flow/event.hpp"
#include "game/data/data_enums.hpp"
#include "game/zones/i_item_storage.hpp"

// Something items can be handed to.
class IItemReceiver {
public:
    virtual ~IItemReceiver() = default;

    virtual engine::Event<>& OnItemReceive() = 0;
    virtual engine::Ref<IItemStorage> Storage() const = 0;
    virtual void SetStorage(engine::Ref<IItemStorage> storage) = 0;
    virtual void InitializeReceiver(IItemStorage* storage) = 0;
    virtual bool CanReceiveItem(DataObjects::ItemType itemType) = 0;
    // An empty `success` is not called.
    virtual bool ReceiveItem(const std::string& itemId, std::function<void(bool)> success) = 0;
};
