#pragma once

#include <string>

#include "engine/content/reflect.hpp"
#include "game/data/item_database.hpp"
#include "game/zones/zone_base.hpp"

class ConveyorSystem;

// The entrance of the cleaning station: trash goes to the trash belt, every other find to
// the clean belt.
class CleanZone : public ZoneBase {
    TROWEL_REFLECTED;

public:
    engine::Ref<ConveyorSystem> cleanOutput;
    engine::Ref<ConveyorSystem> trashOutput;

    void Construct(Quorvanta::GameName::ItemDatabase* itemDatabase);
    void InsertItem(const std::string& itemId);

private:
    engine::Ref<Quorvanta::GameName::ItemDatabase> _itemDatabase;
};
