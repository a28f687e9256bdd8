#pragma once

#include <string>

#include "engine/content/reflect.hpp"
#include "engine/core/game_object.hpp"
#include "framework/save/isave_system.hpp"
#include "game/data/item_database.hpp"
#include "game/zones/zone_base.hpp"

class GameManager;
class LevelManager;
class MoneyPile;
class MuseumItem;

// The museum's donation point for one exhibit: takes the exhibit's item from the backpack,
// one piece per donation, and pays into its money pile every second once it is complete.
class DonateZone : public ZoneBase {
    TROWEL_REFLECTED;

public:
    bool active = false;
    std::string acceptedItemId;                  // the CollectableId of one level
    engine::Ref<MuseumItem> museumItemTemplate;  // instantiated under the zone
    engine::Ref<engine::GameObject> trigger;     // active exactly when the zone is
    engine::Ref<MoneyPile> moneyPile;
    bool forceComplete = false;
    engine::Ref<MuseumItem> museumItem;
    int itemIndex = 0;    // 1-based level number of the accepted item; 0 for none
    int yieldAmount = 0;  // each tick pays twice this

    DonateZone() { zoneType = ::ZoneType::Donate; }

    void Construct(Quorvanta::Lite::Utils::ISaveSystem* saveSystem, GameManager* gameManager,
                   LevelManager* levelManager, Quorvanta::GameName::ItemDatabase* itemDatabase);
    void Update() override;

    void Init(bool isActive);
    std::string Donate();
    virtual bool IsCompleted() const;
    void StartMoneyYield();
    int CalculateYield(int relics) const;
    void YieldTick();

private:
    void CreateExhibit();
    int LevelPosition() const;

    engine::Ref<Quorvanta::Lite::Utils::ISaveSystem> _saveSystem;
    engine::Ref<GameManager> _gameManager;
    engine::Ref<LevelManager> _levelManager;
    engine::Ref<Quorvanta::GameName::ItemDatabase> _itemDatabase;
};
