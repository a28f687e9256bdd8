/*
 * Sets the contract for taking items out: the source storage can be read or swapped, and an
 * extraction has both a return value and a callback for its outcome.
 */
#pragma once

#include <functional>

#include "engine/core/ref.hpp"
#include "engine/flow/event.hpp"
#include "game/data/data_enums.hpp"
#include "game/zones/i_item_storage.hpp"

// Something items can be taken out of.
class IItemExtractor {
public:
    // Virtual, so deleting through this interface runs the implementer's destructor.
    virtual ~IItemExtractor() = default;

    virtual engine::Event<>& OnItemExtract() = 0;
    virtual engine::Ref<IItemStorage> Storage() const = 0;
    virtual void SetStorage(engine::Ref<IItemStorage> storage) = 0;
    virtual DataObjects::ItemType AcceptedItemType() const = 0;
    virtual void InitializeExtractor(IItemStorage* storage) = 0;
    virtual bool CanExtractItem() = 0;
    virtual bool ExtractItem(std::function<void(bool)> success) = 0;
};
