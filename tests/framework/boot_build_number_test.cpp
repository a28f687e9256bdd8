/*
 * Checks where the build number comes from: a container asset under the engine's content root, or
 * a default container with number 0 when there is no asset of the right type. The fixture provides
 * a scratch folder and a log capture. A test creates an engine, points it at the folder and then
 * asks for the instance. That order matters, because the first request decides which container the
 * engine keeps.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/content/content_store.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "framework/boot/build_number_container.hpp"
#include "framework/register_framework_types.hpp"
#include "support/scratch_dir.hpp"

using Quorvanta::Lite::Utils::BuildNumberContainer;

namespace {

const std::string kNoContainer = "QUORVANTA LITE: There's no build number container. Creating a new one.";

// A content folder whose "Quorvanta/BuildNumber" resource holds `text`, or is absent.
class BuildNumberTest : public ::testing::Test {
protected:
    BuildNumberTest() {
        Quorvanta::Lite::RegisterFrameworkTypes();
        _dir = ScratchDirForTest("build-number");
        std::filesystem::create_directories(_dir / "Resources/Quorvanta");
    }

    ~BuildNumberTest() override {
        // With an error code remove_all reports failure without throwing, and an exception leaving
        // a destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    void UseContent(engine::Engine& engine, const std::optional<std::string>& text) const {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before anything can load it.
        if (text) std::ofstream(_dir / "Resources/Quorvanta/BuildNumber.json") << *text;
        engine.GetSubsystem<engine::ContentStore>().SetRoot(_dir);
    }

    engine::LogCapture log;

private:
    std::filesystem::path _dir;
};

TEST_F(BuildNumberTest, ReadsTheShippedAssetOnce) {
    engine::Engine engine;
    UseContent(engine,
               R"({"type": "Quorvanta.Lite.Utils.BuildNumberContainer", "fields": {"_buildNumber": 42}})");
    BuildNumberContainer& first = BuildNumberContainer::Instance();
    EXPECT_EQ(first.BuildNumber(), 42);
    EXPECT_EQ(&BuildNumberContainer::Instance(), &first);
    EXPECT_FALSE(log.Contains(kNoContainer));
}

TEST_F(BuildNumberTest, WithoutAnAssetMakesOneDefaultInstanceWithBuildNumberZero) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
    };
    // The missing case has to come first: both rows use one folder, and the file written for the
    // second is not removed until the fixture ends.
    const Case cases[] = {
        {"missing", std::nullopt},
        {"another type", R"({"type": "Quorvanta.Lite.Utils.SaveSettings", "fields": {"_hashKey": 7}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture belongs to the fixture and outlives each engine, so the message from the
        // previous row would spoil the counts.
        log.Clear();
        engine::Engine engine;
        UseContent(engine, c.text);
        BuildNumberContainer& first = BuildNumberContainer::Instance();
        EXPECT_EQ(first.BuildNumber(), 0);
        EXPECT_EQ(&BuildNumberContainer::Instance(), &first);
        // The instance was requested twice, so a single message shows that the default container
        // was made once and then kept.
        EXPECT_EQ(log.Count(kNoContainer), 1);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines().front().level, engine::LogLevel::Info);
    }
}

TEST_F(BuildNumberTest, ANewEngineLoadsTheAssetAgain) {
    {
        engine::Engine engine;
        UseContent(engine, std::nullopt);
        EXPECT_EQ(BuildNumberContainer::Instance().BuildNumber(), 0);
    }
    // The first engine ended with the block above, and its default container must not be handed to
    // this one.
    engine::Engine engine;
    UseContent(engine,
               R"({"type": "Quorvanta.Lite.Utils.BuildNumberContainer", "fields": {"_buildNumber": 9}})");
    EXPECT_EQ(BuildNumberContainer::Instance().BuildNumber(), 9);
}

TEST(BuildNumberContent, TheGameShipsABuildNumber) {
    // Runs without the fixture, so it registers the types itself. It reads the game's own content
    // and fails if the asset is missing, has another type or holds 0.
    Quorvanta::Lite::RegisterFrameworkTypes();
    engine::LogCapture log;
    engine::Engine engine;
    engine.GetSubsystem<engine::ContentStore>().SetRoot(TROWEL_SOURCE_CONTENT_DIR);
    EXPECT_GT(BuildNumberContainer::Instance().BuildNumber(), 0);
    EXPECT_FALSE(log.Contains(kNoContainer));
}

}  // namespace
