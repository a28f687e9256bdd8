#pragma once

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/math/vector3.hpp"
#include "game/data/data_enums.hpp"

namespace DataObjects {

// One entry of the item catalogue.
struct Item {
    std::string Id;
    std::string ItemName;
    DataObjects::ItemType ItemType = DataObjects::ItemType::Soil;
    bool CanBeDonated = true;
    engine::Ref<engine::GameObject> staticTemplate;
    engine::Ref<engine::GameObject> dynamicTemplate;
    engine::Vector3 Size;

    // The canonical run-time id: every stored or compared id is this lower-case form.
    std::string ItemId() const;
};
TROWEL_RECORD(Item, TROWEL_FIELD(Id), TROWEL_FIELD(ItemName), TROWEL_FIELD(ItemType),
              TROWEL_FIELD(CanBeDonated), TROWEL_FIELD(staticTemplate), TROWEL_FIELD(dynamicTemplate),
              TROWEL_FIELD(Size))

// Lower-cases ASCII letters only; ids are compared ordinally, never trimmed.
std::string ToLowerId(const std::string& id);

}  // namespace DataObjects
