/*
 * Sets up a level scene for game tests in two stages. The constructor prepares what outlasts a
 * scene: registered types, the inert template scene, the item, level and stat data, and analytics
 * whose events are recorded in two lists. Open then loads a scene, creates the service components
 * in it and wires them through a new container, so the raw pointers refer to the scene opened
 * last. The save store belongs to the fixture, so a second Open on it sees what the first one
 * stored.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/manager/analytics_manager.hpp"
#include "engine/content/content_store.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/inject/di_container.hpp"
#include "game/conveyor/conveyor_system.hpp"
#include "game/conveyor/waiter_block.hpp"
#include "game/data/item_database.hpp"
#include "game/data/level_database.hpp"
#include "game/data/stat_database.hpp"
#include "game/display/backpack_item.hpp"
#include "game/display/inventory_renderer.hpp"
#include "game/museum/donate_zone.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/level_manager.hpp"
#include "game/progression/stat_manager.hpp"
#include "game/register_game_types.hpp"
#include "game/support/memory_save_system.hpp"

// A donation zone whose exhibit completion the test decides.
class StubDonateZone : public DonateZone {
public:
    // The answer IsCompleted gives. Changing it raises no event, so a test must follow it with an
    // action that makes the game ask again.
    bool complete = false;
    bool IsCompleted() const override { return complete; }
};

// Three levels (scenes 1-3 of a four-scene build), a small item catalogue with templates
// whose visuals have four variants at rising heights, and the services of a level scene,
// bound as the scene's installers bind them and injected by the injection container.
class LevelFixture : public ::testing::Test {
protected:
    LevelFixture() {
        game::RegisterGameTypes();
        engine.GetSubsystem<engine::ContentStore>().SetRoot(std::string(TROWEL_TEST_DATA_DIR) +
                                                            "/game_levels");
        templates = &engine.CreateScene("Templates");
        // Set before the first AddItem, so the templates are created in a scene that is already
        // inert.
        templates->SetInert(true);
        AddItem("Soil", DataObjects::ItemType::Soil, 0.5f, 4);
        AddItem("VasePiece", DataObjects::ItemType::Relic, 1.0f, 4);
        AddItem("Can", DataObjects::ItemType::Trash, 0.25f, 0);
        AddItem("Key", DataObjects::ItemType::Key, 0.25f, 0);
        // Entry n - 1 belongs to build index n: scene 1 collects VasePiece, scene 2 BonePiece and
        // scene 3 Skull. Of these, VasePiece is the one AddItem has put in the item catalogue.
        for (const char* collectable : {"VasePiece", "BonePiece", "Skull"}) {
            DataObjects::Level level;
            level.CollectableId = collectable;
            level.LevelItems = {{collectable, 2}, {"Trash", 1}};
            levels.Levels.push_back(level);
        }
        DataObjects::Stat capacity;
        capacity.StatId = "CarryingCapacity";
        // The tutorial tests fill the backpack by level->maxCapacity, so they do not repeat this
        // number.
        capacity.BaseValue = 5;
        capacity.UpgradeTiers = {{10, 0.5f}, {10, 1.0f}};
        stats.Stats = {capacity};
        analytics = std::make_unique<Quorvanta::Analytics::AnalyticsManager>(
            *Quorvanta::Analytics::AnalyticsSettings::FromFields(nlohmann::json::object()), nullptr);
        analytics->QuorvantaInitialize(true, "tester");
        // The handler captures this and appends to a member, so the subscription has to be kept
        // and disposed before that member goes away.
        subscription =
            analytics->onGameStartedEvent().Subscribe([this](const std::string& l) { started.push_back(l); });
        finishedSubscription = analytics->onGameFinishedEvent().Subscribe(
            [this](const Quorvanta::Analytics::GameFinishedValue& v) { completed.push_back(v.levelNumber); });
    }

    // The two lists are declared after analytics and so are destroyed before it. Disposing here,
    // while the members still exist, keeps a late event from writing to a dead vector.
    ~LevelFixture() override {
        subscription->Dispose();
        finishedSubscription->Dispose();
    }

    // Builds the visual in the template scene first, then the catalogue entry that refers to it.
    // With zero variants there is no Base child and itemBase stays unset. The height goes into the
    // middle component of Size, so Soil gets {1, 0.5, 1}; it does not affect the variants.
    void AddItem(const std::string& id, DataObjects::ItemType type, float height, int variants) {
        engine::GameObject& visual = engine.CreateGameObject(id + "Visual", templates);
        auto& backpackItem = visual.AddComponent<BackpackItem>();
        if (variants > 0) {
            engine::GameObject& base = engine.CreateGameObject("Base", templates);
            base.transform().SetParent(&visual.transform(), false);
            backpackItem.itemBase = base.transform();
            // Authored out of height order, so the sort is what puts them right.
            const float heights[] = {0.3f, 0.1f, 0.4f, 0.2f};
            for (int i = 0; i < variants; ++i) {
                engine::GameObject& v = engine.CreateGameObject("Variant" + std::to_string(i), templates);
                v.transform().SetParent(&base.transform(), false);
                // Four variants get 0.3, 0.1, 0.4 and 0.2, so rising order is Variant1, Variant3,
                // Variant0, Variant2. From a fifth variant on the heights would repeat.
                v.transform().SetLocalPosition({0, heights[i % 4], 0});
            }
        }
        DataObjects::Item item;
        item.Id = id;
        item.ItemType = type;
        item.Size = {1, height, 1};
        item.staticTemplate = visual;
        items.Items.push_back(item);
    }

    // Loads scene `buildIndex` and builds its services on `store` (the in-memory store by
    // default). `zone` adds a donation zone for that level's collectable.
    void Open(int buildIndex, bool zone = true) { Open(buildIndex, zone, save); }
    // Assigns the service pointers anew, so a pointer a test copied before the call must not be
    // used after it. donateZone is assigned just when a zone is made, so rely on it after an Open
    // with zone true and an index from 1 to 3.
    void Open(int buildIndex, bool zone, Quorvanta::Lite::Utils::ISaveSystem& store) {
        // Comes first because the objects created below go into the scene that is open at that
        // moment.
        engine.GetSubsystem<engine::SceneManagerSystem>().LoadNow(buildIndex, engine::LoadSceneMode::Single);
        engine::GameObject& services = engine::GameObject::Create("Services");
        game = &services.AddComponent<GameManager>();
        statManager = &services.AddComponent<StatManager>();
        level = &services.AddComponent<LevelManager>();
        level->levelDatabase = levels;
        engine::GameObject& backpackObject = engine::GameObject::Create("Backpack");
        backpack = &backpackObject.AddComponent<InventoryRenderer>();
        backpack->saveInventory = true;
        backpack->saveId = "playerInventory";
        level->inventoryRenderer = *backpack;
        // Level indexes 1 to 3 map to entries 0 to 2, so opening scene 2 gives a zone that accepts
        // BonePiece. Index 0 has no level entry and gets no zone.
        if (zone && buildIndex >= 1 && buildIndex <= 3) {
            donateZone = &engine::GameObject::Create("Museum").AddComponent<StubDonateZone>();
            donateZone->acceptedItemId = levels.Levels[static_cast<size_t>(buildIndex - 1)].CollectableId;
        }
        // What the game's three installers bind, less the guidance and UI services these
        // tests leave out.
        container = std::make_unique<engine::DiContainer>();
        // Bound under the interface, so a test can pass a store of another type than
        // MemorySaveSystem.
        container->BindInstance<Quorvanta::Lite::Utils::ISaveSystem>(store);
        container->BindInstance(*analytics);
        container->BindInstance(items);
        container->BindInstance(stats);
        container->BindInstance(*game);
        container->BindInstance(*statManager);
        container->BindInstance(*level);
        // Runs after all the bindings, so a component in the list can receive another one whatever
        // its place in it.
        container->InjectAll({backpack, level, statManager, game});
    }

    // A belt of one holding block with a 2 s ride on `store`, into `display` when given.
    ConveyorSystem& MakeHoldingBelt(const std::string& name, Quorvanta::Lite::Utils::ISaveSystem& store,
                                    InventoryRenderer* display = nullptr) {
        engine::GameObject& object = engine::GameObject::Create(name);
        auto& belt = object.AddComponent<ConveyorSystem>();
        engine::GameObject& hold = engine::GameObject::Create("Hold");
        hold.transform().SetParent(&object.transform());
        hold.AddComponent<WaiterBlock>();
        // The block is already parented and has its component here, so the belt can find it.
        belt.GetBlocks();
        belt.SetDuration(2);
        if (display) belt.inventoryRenderer = *display;
        // Needs level from an earlier Open. The store may differ from the one that Open bound.
        belt.Construct(&items, level, &store);
        return belt;
    }

    // Declared first and so destroyed last: the container and analytics go while the engine still
    // exists.
    engine::Engine engine;
    MemorySaveSystem save;
    Quorvanta::GameName::ItemDatabase items;
    Quorvanta::GameName::LevelDatabase levels;
    Quorvanta::GameName::StatDatabase stats;
    std::unique_ptr<Quorvanta::Analytics::AnalyticsManager> analytics;
    std::unique_ptr<engine::DiContainer> container;
    std::shared_ptr<engine::IDisposable> subscription;
    std::shared_ptr<engine::IDisposable> finishedSubscription;
    std::vector<std::string> started;
    std::vector<std::string> completed;
    engine::Scene* templates = nullptr;
    // These pointers own nothing. They are null until Open, and the engine holds the objects.
    GameManager* game = nullptr;
    StatManager* statManager = nullptr;
    LevelManager* level = nullptr;
    InventoryRenderer* backpack = nullptr;
    StubDonateZone* donateZone = nullptr;
};
