/*
 * Checks what the rows of the upgrade panel show and allow as money and tiers change. The fixture
 * builds the stats, the three managers and the widgets but leaves Construct to each test, because
 * saved money, saved tiers and the row lists have to be in place before it. After that, changes to
 * money and stats reach the rows through events, and a click goes from the button through the row
 * to a purchase, which comes back as another refresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/stat_manager.hpp"
#include "game/register_game_types.hpp"
#include "game/support/memory_save_system.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/upgrade_row.hpp"

using namespace DataObjects;

namespace {

constexpr float kDt = 1.0f / 60;
// Grey marks a price that cannot be paid or a finished stat, white one that can be bought now.
const engine::Color kGrey(0.5f, 0.5f, 0.5f, 1);
const engine::Color kWhite(1, 1, 1, 1);

struct RowView {
    UpgradeRow* row = nullptr;
    engine::Image* icon = nullptr;
    engine::RichTextLabel* title = nullptr;
    engine::RichTextLabel* price = nullptr;
    engine::Button* button = nullptr;
    engine::RichTextLabel* tier = nullptr;
};

// Two stats, "Speed" (tiers 50, 80) and "Capacity" (tier 30), and a panel with a row for
// each whose button is wired to the row as a scene would wire it.
struct UpgradePanel : ::testing::Test {
    UpgradePanel() {
        game::RegisterGameTypes();
        Stat speed;
        speed.StatId = "Speed";
        speed.StatUI = {"Walking speed", "icon_speed"};
        // The first number of each tier is its price, so a stat at tier 1 shows the second entry,
        // 80.
        speed.UpgradeTiers = {{50, 1}, {80, 1}};
        Stat capacity;
        capacity.StatId = "Capacity";
        capacity.StatUI = {"Backpack", "icon_bag"};
        capacity.UpgradeTiers = {{30, 1}};
        stats.Stats = {speed, capacity};

        auto& services = engine::GameObject::Create("Services");
        game = &services.AddComponent<GameManager>();
        statManager = &services.AddComponent<StatManager>();
        ui = &services.AddComponent<UIManager>();
        panel = &engine::GameObject::Create("UpgradePanel");
        // The panel starts closed, so the rows have to be kept up to date while hidden.
        panel->SetActive(false);
        ui->upgradeUI = *panel;
        // Rows and ids are parallel lists: the row at a position shows the stat whose id has the
        // same position, so both must grow together.
        for (const char* id : {"Speed", "Capacity"}) {
            rows.push_back(MakeRow(id));
            ui->upgradeRows.emplace_back(rows.back().row);
            ui->upgradeRowIds.emplace_back(id);
        }
    }

    RowView MakeRow(const std::string& name) {
        auto part = [&](const std::string& what) -> engine::GameObject& {
            auto& go = engine::GameObject::Create(name + what);
            // Each part is a child of the panel and is therefore hidden and shown along with it.
            go.transform().SetParent(&panel->transform(), false);
            return go;
        };
        RowView v;
        v.row = &part("Row").AddComponent<UpgradeRow>();
        v.icon = &part("Icon").AddComponent<engine::Image>();
        v.title = &part("Title").AddComponent<engine::RichTextLabel>();
        v.price = &part("Price").AddComponent<engine::RichTextLabel>();
        v.button = &part("Buy").AddComponent<engine::Button>();
        v.tier = &part("Tier").AddComponent<engine::RichTextLabel>();
        v.row->tierText = *v.tier;
        v.row->icon = *v.icon;
        v.row->titleText = *v.title;
        v.row->priceText = *v.price;
        v.row->buyButton = *v.button;
        v.button->onClick.Add(v.row, &UpgradeRow::OnClick);
        return v;
    }

    // The game and the stat manager refer to each other, so each is handed the other's pointer.
    // The UI comes last because it fills the rows from both at once.
    void Construct() {
        game->Construct(&save, statManager);
        statManager->Construct(&save, game, &stats);
        ui->Construct(statManager, game);
    }

    engine::Engine engine;
    MemorySaveSystem save;
    Quorvanta::GameName::StatDatabase stats;
    GameManager* game = nullptr;
    StatManager* statManager = nullptr;
    UIManager* ui = nullptr;
    engine::GameObject* panel = nullptr;
    std::vector<RowView> rows;
};

TEST_F(UpgradePanel, RowsShowTheirStatPositionByPosition) {
    Construct();
    EXPECT_EQ(rows[0].icon->sprite, "icon_speed");
    EXPECT_EQ(rows[0].title->text, "Walking speed");
    EXPECT_EQ(rows[0].price->text, "<sprite=0> 50");
    EXPECT_EQ(rows[1].icon->sprite, "icon_bag");
    EXPECT_EQ(rows[1].title->text, "Backpack");
    EXPECT_EQ(rows[1].price->text, "<sprite=0> 30");
}

TEST_F(UpgradePanel, RowStateFollowsTierAndMoney) {
    struct Case {
        const char* name;
        int speedTier, money;
        const char* text;
        engine::Color color;
        bool interactable;
        const char* pips;
    };
    const char* on = "<sprite name=\"pip_on\">";
    const char* off = "<sprite name=\"pip_off\">";
    // Speed has two tiers, so tier 2 is the end and no amount of money enables the button. At tier
    // 1 the price is 80, which 79 misses and 80 just meets.
    const Case cases[] = {
        {"max tier, rich", 2, 1000, "Max", kGrey, false, "++"},
        {"max tier, poor", 2, 0, "Max", kGrey, false, "++"},
        {"below the price", 1, 79, "<sprite=0> 80", kGrey, false, "+-"},
        {"exactly the price", 1, 80, "<sprite=0> 80", kWhite, true, "+-"},
        {"above the price", 0, 51, "<sprite=0> 50", kWhite, true, "--"},
    };
    // Starts from a saved finished stat, so the later cases also show that a row can leave "Max"
    // again.
    save.values["statTiers"] = R"({"Speed":2})";
    save.values["Money"] = "1000";
    Construct();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statManager->statTiers.Set("Speed", c.speedTier);
        game->SetMoney(c.money);
        // The tier was written straight into the dictionary, not bought, so the event is raised by
        // hand to make the rows read it.
        statManager->OnStatsChanged.Raise();
        EXPECT_EQ(rows[0].price->text, c.text);
        EXPECT_EQ(rows[0].price->color, c.color);
        EXPECT_EQ(rows[0].button->interactable, c.interactable);
        std::string pips;
        // Expands the short form of the table, one pip per tier: "+-" becomes a lit pip followed
        // by an unlit one.
        for (const char* p = c.pips; *p; ++p) pips += *p == '+' ? on : off;
        EXPECT_EQ(rows[0].tier->text, pips);
    }
}

TEST_F(UpgradePanel, EarningThePriceTurnsTheRowWhiteAtOnceEvenWhileClosed) {
    // 40 covers Capacity's 30 but not Speed's 50. Adding 10 reaches the price exactly.
    save.values["Money"] = "40";
    Construct();
    EXPECT_FALSE(rows[0].button->interactable);
    EXPECT_TRUE(rows[1].button->interactable);
    game->AddMoney(10);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(rows[0].button->interactable);
    EXPECT_EQ(rows[0].price->color, kWhite);
}

// A purchase takes the money before it raises the tier, so the rows refresh twice. The first
// refresh still shows the old price of 50, the second the next one, 80.
TEST_F(UpgradePanel, BuyingRefreshesWithTheOldTierFirstThenTheNew) {
    save.values["Money"] = "50";
    Construct();
    ui->ShowUpgradeUI();  // a button on a hidden panel takes no press
    std::vector<std::string> seenAtMoneyChange;
    game->OnMoneyChanged.Add([&](int) {
        seenAtMoneyChange = {rows[0].price->text, rows[1].price->text};
        // With 0 left, Capacity is already disabled here, so the panel's own refresh ran before
        // this listener, which was added after Construct.
        EXPECT_FALSE(rows[1].button->interactable);
    });
    EXPECT_TRUE(rows[0].button->Click());
    EXPECT_EQ(game->Money(), 0);
    EXPECT_EQ(seenAtMoneyChange, (std::vector<std::string>{"<sprite=0> 50", "<sprite=0> 30"}));
    EXPECT_EQ(rows[0].price->text, "<sprite=0> 80");
    EXPECT_FALSE(rows[0].button->interactable);
    EXPECT_EQ(rows[1].price->color, kGrey);
    EXPECT_FALSE(rows[0].button->Click());  // not interactable: no purchase
    // Still tier 1, so the second click bought nothing.
    EXPECT_EQ(save.values["statTiers"], R"({"Speed":1})");
}

TEST_F(UpgradePanel, BuyingTheLastTierShowsMax) {
    save.values["Money"] = "30";
    Construct();
    // Calls the row directly, because the panel is closed and its button would take no press.
    rows[1].row->OnClick();
    EXPECT_EQ(rows[1].price->text, "Max");
    EXPECT_EQ(rows[1].price->color, kGrey);
    EXPECT_FALSE(rows[1].button->interactable);
    rows[1].row->OnClick();  // nothing left to buy
    EXPECT_EQ(save.values["statTiers"], R"({"Capacity":1})");
}

TEST_F(UpgradePanel, DeveloperKeysAddMoneyAndOpenThePanel) {
    Construct();
    engine::Input::TapKey(engine::KeyCode::L);
    engine::Input::TapKey(engine::KeyCode::P);
    // The taps take effect in the next step. The money key adds 100, enough for both rows.
    engine.Step(kDt);
    EXPECT_EQ(game->Money(), 100);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(rows[0].button->interactable);
    EXPECT_EQ(rows[0].price->color, kWhite);

    engine::Input::TapKey(engine::KeyCode::P);  // already open
    engine.Step(kDt);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(game->Money(), 100);

    ui->HideUpgradeUI();
    EXPECT_FALSE(panel->activeSelf());
    ui->ShowUpgradeUI();
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(UpgradePanel, RowsWithoutAKnownStatStayBlankAndMoneyStillMoves) {
    // Changed before Construct, which reads the lists. "Sprint" matches no stat, and the third row
    // has no id at its position.
    ui->upgradeRowIds = {"Speed", "Sprint"};
    rows.push_back(MakeRow("Extra"));
    ui->upgradeRows.emplace_back(rows.back().row);
    engine::LogCapture log;
    Construct();
    EXPECT_TRUE(log.Contains("Upgrade row stat not found: Sprint"));
    EXPECT_TRUE(log.Contains("Upgrade row 2 has no stat id"));
    // The money event reaches all the rows, so the two blank ones must not keep the first from
    // refreshing.
    game->AddMoney(60);
    EXPECT_EQ(game->Money(), 60);
    EXPECT_EQ(rows[0].price->color, kWhite);
    EXPECT_EQ(rows[1].price->text, "");
    // Clicking a row without a stat has to be harmless: nothing is bought and the 60 stays.
    rows[1].row->OnClick();
    rows[2].row->OnClick();
    EXPECT_EQ(game->Money(), 60);
}

}  // namespace
