#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "analytics/register_analytics_types.hpp"
#include "analytics/sdk/social_sdk.hpp"
#include "engine/content/content_store.hpp"
#include "engine/content/engine_types.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/application.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/inject/installer.hpp"
#include "framework/register_framework_types.hpp"
#include "game/composition/analytics_installer.hpp"
#include "game/composition/game_installer.hpp"
#include "game/composition/installer.hpp"
#include "game/register_game_types.hpp"

namespace {

TEST(CompositionRoot, AFreshInstallationCreatesItsStoresAndStartsTheSdks) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("trowel-composition-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string previous = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(dir.string());
    Quorvanta::Lite::RegisterFrameworkTypes();
    Quorvanta::Analytics::RegisterAnalyticsTypes();
    game::RegisterGameTypes();
    {
        engine::Engine engine;
        engine::LogCapture log;
        engine.GetSubsystem<engine::ContentStore>().SetRoot(std::string(TROWEL_TEST_DATA_DIR) +
                                                            "/composition");
        engine.GetSubsystem<engine::SceneManagerSystem>().LoadNow(0, engine::LoadSceneMode::Single);
        engine.Step(1.0f / 60);
        engine.Step(1.0f / 60);

        EXPECT_TRUE(fs::exists(dir / "SaveData"));
        EXPECT_TRUE(fs::exists(dir / "Analytics"));
        EXPECT_FALSE(log.Contains("QUORVANTA LITE: Save data valid:"))
            << "a first start has nothing to validate";
        auto* analytics = engine::FindObjectOfType<Quorvanta::GameName::AnalyticsInstaller>();
        ASSERT_NE(analytics, nullptr);
        ASSERT_NE(analytics->analyticsManager(), nullptr);
        EXPECT_TRUE(analytics->analyticsManager()->providersInitialized());
        EXPECT_TRUE(Quorvanta::Analytics::Sdk::SocialSdk::IsInitialized());
        EXPECT_EQ(Quorvanta::Analytics::Sdk::SocialSdk::activateAppCount(), 1);
        auto* game = engine::FindObjectOfType<Quorvanta::GameName::GameInstaller>();
        ASSERT_NE(game, nullptr);
        game->saveSystem()->SetValue<int>("Money", 5, Quorvanta::Lite::Utils::SaveMode::Force);
    }
    {
        // The second start validates the file the first one wrote.
        engine::Engine engine;
        engine::LogCapture log;
        engine.GetSubsystem<engine::ContentStore>().SetRoot(std::string(TROWEL_TEST_DATA_DIR) +
                                                            "/composition");
        engine.GetSubsystem<engine::SceneManagerSystem>().LoadNow(0, engine::LoadSceneMode::Single);
        EXPECT_TRUE(log.Contains("QUORVANTA LITE: Save data valid: True"));
    }
    engine::Application::SetPersistentDataPath(previous);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// Content names the game's installer "Installer"; the engine's base keeps a name of its own,
// so registering either module again never hides the other.
TEST(CompositionRoot, TheGamesInstallerAndItsEngineBaseStayTwoRegisteredTypes) {
    game::RegisterGameTypes();
    engine::RegisterEngineComponents();
    game::RegisterGameTypes();
    const auto& registry = engine::ComponentRegistry::Instance();
    const engine::ComponentType* base = registry.Find(typeid(engine::MonoInstaller));
    const engine::ComponentType* installer = registry.Find(typeid(Installer));
    ASSERT_NE(base, nullptr);
    ASSERT_NE(installer, nullptr);
    EXPECT_NE(base->name, installer->name);
    ASSERT_NE(registry.Find("Installer"), nullptr);
    EXPECT_EQ(registry.Find("Installer")->type, typeid(Installer));
}

}  // namespace
