#pragma once

#include <string>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/data/stat.hpp"

class GameManager;
class StatManager;

// One row of the upgrade panel: a stat's icon, name, tiers bought and next price, and its buy
// button.
class UpgradeRow : public engine::Component {
    TROWEL_REFLECTED;

public:
    void Init(const std::string& statId, StatManager* statManager, GameManager* gameManager);
    void OnClick();
    // Rich text of `total` pips, the first `bought` of them lit.
    static std::string TierPips(int bought, int total);

private:
    void UpdateData();

    engine::Ref<StatManager> _statManager;
    engine::Ref<GameManager> _gameManager;

public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::RichTextLabel> titleText;
    engine::Ref<engine::RichTextLabel> priceText;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::RichTextLabel> tierText;  // optional: one pip per tier, bought ones lit

private:
    DataObjects::Stat _stat;
    std::string _statId;
};
