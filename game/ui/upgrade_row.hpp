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

// One row of the upgrade panel: a stat's icon, name and next price, and its buy button.
class UpgradeRow : public engine::Component {
    TROWEL_REFLECTED;

public:
    void Init(const std::string& statId, StatManager* statManager, GameManager* gameManager);
    void OnClick();

private:
    void UpdateData();

    engine::Ref<StatManager> _statManager;
    engine::Ref<GameManager> _gameManager;

public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::RichTextLabel> titleText;
    engine::Ref<engine::RichTextLabel> priceText;
    engine::Ref<engine::Button> buyButton;

private:
    DataObjects::Stat _stat;
    std::string _statId;
};
