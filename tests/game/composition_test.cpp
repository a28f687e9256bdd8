/*
 * Starts the engine on stored scenes to check that installation creates the save and analytics
 * stores, that a second start validates what the first one saved, and that installers declare
 * exactly the bindings they make. The fixture redirects the process-wide data path to a scratch
 * directory and registers the component types, both of which must happen before a scene is loaded.
 * The last test loads no scene and looks only at the component registry.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "analytics/register_analytics_types.hpp"
#include "analytics/sdk/social_sdk.hpp"
#include "engine/content/content_store.hpp"
#include "engine/content/engine_types.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/content/type_name.hpp"
#include "engine/core/application.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/inject/binding_check.hpp"
#include "engine/inject/installer.hpp"
#include "framework/register_framework_types.hpp"
#include "game/composition/analytics_installer.hpp"
#include "game/composition/game_installer.hpp"
#include "game/composition/installer.hpp"
#include "game/register_game_types.hpp"
#include "support/scratch_dir.hpp"

namespace {

// The game's types, and a data directory of the test's own in place of the player's.
class InstalledGame : public ::testing::Test {
protected:
    // The initializer list reads the old data path before the body replaces it; the other way
    // round, the destructor would restore the scratch path.
    InstalledGame()
        : dir(ScratchDirForTest("composition")), _previous(engine::Application::persistentDataPath()) {
        engine::Application::SetPersistentDataPath(dir.string());
        Quorvanta::Lite::RegisterFrameworkTypes();
        Quorvanta::Analytics::RegisterAnalyticsTypes();
        game::RegisterGameTypes();
    }
    ~InstalledGame() override {
        engine::Application::SetPersistentDataPath(_previous);
        // With an error code, remove_all reports a failed removal there instead of throwing out of
        // the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    const std::filesystem::path dir;

private:
    std::string _previous;
};

TEST_F(InstalledGame, AFreshInstallationCreatesItsStoresAndStartsTheSdks) {
    namespace fs = std::filesystem;
    {
        // This block destroys the first engine before the second one is created, while the files
        // in dir outlive both.
        engine::Engine engine;
        // The capture has to exist before the scene is loaded, or the messages logged during the
        // load would be missed.
        engine::LogCapture log;
        engine.GetSubsystem<engine::ContentStore>().SetRoot(std::string(TROWEL_TEST_DATA_DIR) +
                                                            "/composition");
        engine.GetSubsystem<engine::SceneManagerSystem>().LoadNow(0, engine::LoadSceneMode::Single);
        engine.Step(1.0f / 60);
        engine.Step(1.0f / 60);

        EXPECT_TRUE(fs::exists(dir / "SaveData"));
        EXPECT_TRUE(fs::exists(dir / "Analytics"));
        // The text stops before the result, so a validation that ended in either True or False
        // would fail here.
        EXPECT_FALSE(log.Contains("QUORVANTA LITE: Save data valid:"))
            << "a first start has nothing to validate";
        auto* analytics = engine::FindObjectOfType<Quorvanta::GameName::AnalyticsInstaller>();
        ASSERT_NE(analytics, nullptr);
        ASSERT_NE(analytics->analyticsManager(), nullptr);
        EXPECT_TRUE(analytics->analyticsManager()->providersInitialized());
        EXPECT_TRUE(Quorvanta::Analytics::Sdk::SocialSdk::IsInitialized());
        // A count of exactly one also catches an SDK that is started twice.
        EXPECT_EQ(Quorvanta::Analytics::Sdk::SocialSdk::activateAppCount(), 1);
        auto* game = engine::FindObjectOfType<Quorvanta::GameName::GameInstaller>();
        ASSERT_NE(game, nullptr);
        // The second start below depends on this value having been saved: it expects to find valid
        // save data in dir.
        game->saveSystem()->SetValue<int>("Money", 5, Quorvanta::Lite::Utils::SaveMode::Force);
    }
    {
        // The second start validates the file the first one wrote.
        engine::Engine engine;
        engine::LogCapture log;
        engine.GetSubsystem<engine::ContentStore>().SetRoot(std::string(TROWEL_TEST_DATA_DIR) +
                                                            "/composition");
        engine.GetSubsystem<engine::SceneManagerSystem>().LoadNow(0, engine::LoadSceneMode::Single);
        // No frame is stepped in this block, so the validation has to happen during the load
        // itself.
        EXPECT_TRUE(log.Contains("QUORVANTA LITE: Save data valid: True"));
    }
}

// A scene's bindings are checked, before its installers run, from what each says it binds:
// on a real level that must be exactly what the binding steps bind.
TEST_F(InstalledGame, EachInstallerBindsWhatItSaysItBinds) {
    engine::Engine engine;
    engine.GetSubsystem<engine::ContentStore>().SetRoot(std::string(TROWEL_TEST_DATA_DIR) + "/../../content");
    auto& scenes = engine.GetSubsystem<engine::SceneManagerSystem>();
    engine::Scene& level = scenes.LoadNow(1, engine::LoadSceneMode::Single);
    const engine::DiContainer* container = scenes.ContainerOf(level);
    ASSERT_NE(container, nullptr);
    int said = 0;
    int installers = 0;
    for (engine::Component* c : engine::ComponentsOf(level)) {
        // The cast gives null for components that are not installers and accepts any class derived
        // from MonoInstaller.
        const auto* installer = dynamic_cast<const engine::MonoInstaller*>(c);
        if (!installer) continue;
        ++installers;
        for (const std::type_index& service : installer->BoundServices()) {
            ++said;
            EXPECT_TRUE(container->IsBound(service)) << engine::TypeName(service);
        }
    }
    // Without a fixed number of installers, a level in which none was found would pass with zero
    // declared and zero bound.
    EXPECT_EQ(installers, 3);
    // The loop has found each declared service bound. Equal totals then rule out a binding that no
    // installer declares, as long as no service is declared twice.
    EXPECT_EQ(said, container->bindingCount());
}

// Content names the game's installer "Installer"; the engine's base keeps a name of its own,
// so registering either module again never hides the other.
TEST(CompositionRoot, TheGamesInstallerAndItsEngineBaseStayTwoRegisteredTypes) {
    game::RegisterGameTypes();
    engine::RegisterEngineComponents();
    // Registering the game again after the engine covers both orders, game before engine and
    // engine before game.
    game::RegisterGameTypes();
    const auto& registry = engine::ComponentRegistry::Instance();
    const engine::ComponentType* base = registry.Find(typeid(engine::MonoInstaller));
    const engine::ComponentType* installer = registry.Find(typeid(Installer));
    ASSERT_NE(base, nullptr);
    ASSERT_NE(installer, nullptr);
    // Names are lookup keys as well as types, so two types sharing one name could not both be
    // found by it.
    EXPECT_NE(base->name, installer->name);
    ASSERT_NE(registry.Find("Installer"), nullptr);
    EXPECT_EQ(registry.Find("Installer")->type, typeid(Installer));
}

}  // namespace
