/*
 * Describes a carrier between one extractor and one receiver, both replaceable at run time, with a
 * mode, a duration and a speed that can be read and set. Items enter by type here, whereas a
 * receiver takes them by id.
 */
#pragma once

#include "engine/core/ref.hpp"
#include "engine/flow/event.hpp"
#include "game/data/data_enums.hpp"
#include "game/zones/i_item_extractor.hpp"
#include "game/zones/i_item_receiver.hpp"
#include "game/zones/zone_enums.hpp"

// Carries items from an extractor to a receiver.
class IItemMover {
public:
    virtual ~IItemMover() = default;

    virtual engine::Event<>& OnItemExit() = 0;
    // The leading :: names the global enum, which this method of the same name hides inside the
    // class.
    virtual ::ItemMoverType ItemMoverType() const = 0;
    virtual void SetItemMoverType(::ItemMoverType value) = 0;
    virtual float Duration() const = 0;
    virtual void SetDuration(float value) = 0;
    virtual float Speed() const = 0;
    virtual void SetSpeed(float value) = 0;
    virtual engine::Ref<IItemExtractor> ExtractSource() const = 0;
    virtual void SetExtractSource(engine::Ref<IItemExtractor> value) = 0;
    virtual engine::Ref<IItemReceiver> TargetReceiver() const = 0;
    virtual void SetTargetReceiver(engine::Ref<IItemReceiver> value) = 0;
    virtual bool InsertItem(DataObjects::ItemType itemType) = 0;
    virtual void ItemExit() = 0;
    virtual bool IsStuck() = 0;
};
