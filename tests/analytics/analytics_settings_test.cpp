/*
 * Checks how analytics settings and the IDFA container turn JSON fields into values, and what they
 * fall back to when the asset is absent or malformed. Plain tests build settings from fields
 * directly or read the shipped asset, while the ScratchContent tests write their own asset files
 * and load them through the normal path. The content directory is global state, so the fixture
 * swaps it and puts it back. The shared settings instance is also global and keeps what it first
 * loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/idfa/idfa_authorization_info_container.hpp"
#include "analytics/settings/analytics_settings.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

using namespace Quorvanta::Analytics;
using IdfaAuthorization::IdfaAuthorizationInfoContainer;

namespace {

const char* kNoSettings = "QUORVANTA ANALYTICS: There's no analytics settings. Creating a new one.";

// Points the content directory at an empty scratch folder for the test's life.
struct ScratchContent : ::testing::Test {
    // The old directory is saved before it is replaced. Every test of this fixture uses the same
    // folder, so files left by the previous one are deleted first; otherwise an asset meant to be
    // missing could be found.
    ScratchContent()
        : original(engine::Application::contentDirectory()),
          root(std::filesystem::path(engine::Application::persistentDataPath()) / "content") {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Resources" / "Quorvanta");
        engine::Application::SetContentDirectory(root.string());
    }
    // Without this, later tests that read shipped content, such as
    // ShippedAssetConfiguresLocalAndroidKeys, would look in the scratch folder.
    ~ScratchContent() override { engine::Application::SetContentDirectory(original); }

    // Replaces any earlier asset of that name. The temporary stream closes at the end of the
    // statement, so the text is on disk before the next load.
    void WriteAsset(const std::string& name, const std::string& text) {
        std::ofstream(root / "Resources" / "Quorvanta" / (name + ".json")) << text;
    }

    std::string original;
    std::filesystem::path root;
    engine::LogCapture log;
};

TEST(AnalyticsSettings, KeyLookupByPlatformAndField) {
    struct Case {
        nlohmann::json field;
        RuntimePlatform platform;
        std::optional<std::string> key;
    };
    // On Android and iPhone "ignore" becomes an empty key, but only as an exact match: a capital
    // letter or leading space leaves the text untouched. Null gives no value there, whereas
    // desktop platforms give an empty string whatever the field holds, even null.
    const Case cases[] = {
        {"abc", RuntimePlatform::Android, "abc"},
        {"ignore", RuntimePlatform::Android, ""},
        {"Ignore", RuntimePlatform::Android, "Ignore"},
        {" ignore", RuntimePlatform::Android, " ignore"},
        {nullptr, RuntimePlatform::Android, std::nullopt},
        {"", RuntimePlatform::Android, ""},
        {"abc", RuntimePlatform::IPhonePlayer, "abc"},
        {"ignore", RuntimePlatform::IPhonePlayer, ""},
        {nullptr, RuntimePlatform::IPhonePlayer, std::nullopt},
        {"abc", RuntimePlatform::LinuxPlayer, ""},
        {nullptr, RuntimePlatform::WindowsPlayer, ""},
        {"abc", RuntimePlatform::OSXPlayer, ""},
    };
    for (const Case& c : cases) {
        // Every key field holds the case's value, so the platform alone picks one.
        auto settings = AnalyticsSettings::FromFields({
            {"_gameAnalyticsIosGameKey", c.field},
            {"_gameAnalyticsIosSecretKey", c.field},
            {"_gameAnalyticsAndroidGameKey", c.field},
            {"_gameAnalyticsAndroidSecretKey", c.field},
        });
        EXPECT_EQ(settings->GetGameKey(c.platform), c.key) << c.field << " " << static_cast<int>(c.platform);
        EXPECT_EQ(settings->GetSecretKey(c.platform), c.key)
            << c.field << " " << static_cast<int>(c.platform);
    }
}

// Gives each field a different value, so two swapped fields show up here; the table test above
// uses one value for all four and cannot notice that.
TEST(AnalyticsSettings, EachKeyComesFromItsOwnField) {
    auto settings = AnalyticsSettings::FromFields({
        {"_gameAnalyticsIosGameKey", "ios-game"},
        {"_gameAnalyticsIosSecretKey", "ios-secret"},
        {"_gameAnalyticsAndroidGameKey", "android-game"},
        {"_gameAnalyticsAndroidSecretKey", "android-secret"},
        {"_facebookAppId", "1234"},
        {"_loggingEnabled", true},
    });
    EXPECT_EQ(settings->GetGameKey(RuntimePlatform::IPhonePlayer), "ios-game");
    EXPECT_EQ(settings->GetSecretKey(RuntimePlatform::IPhonePlayer), "ios-secret");
    EXPECT_EQ(settings->GetGameKey(RuntimePlatform::Android), "android-game");
    EXPECT_EQ(settings->GetSecretKey(RuntimePlatform::Android), "android-secret");
    EXPECT_EQ(settings->FacebookAppId(), "1234");
    EXPECT_TRUE(settings->LoggingEnabled());
}

// A key that was never set is an empty string, unlike an explicit null, which yields no value on
// mobile platforms. The Facebook id differs again: unset means no value.
TEST(AnalyticsSettings, InitialValuesAreUnconfiguredAndQuiet) {
    AnalyticsSettings settings;
    EXPECT_EQ(settings.GetGameKey(RuntimePlatform::Android), "");
    EXPECT_EQ(settings.GetSecretKey(RuntimePlatform::IPhonePlayer), "");
    EXPECT_EQ(settings.FacebookAppId(), std::nullopt);
    EXPECT_FALSE(settings.LoggingEnabled());
}

TEST(AnalyticsSettings, ShippedAssetConfiguresLocalAndroidKeys) {
    // Not a fixture test, so this reads the content directory the program was set up with.
    auto settings = AnalyticsSettings::LoadFromResources(AnalyticsSettings::resourcePath);
    ASSERT_NE(settings, nullptr);
    const auto gameKey = settings->GetGameKey(RuntimePlatform::Android);
    const auto secretKey = settings->GetSecretKey(RuntimePlatform::Android);
    // Stops before the dereferences below if either key is null.
    ASSERT_TRUE(gameKey && secretKey);
    // Since "ignore" is returned as an empty key, these checks also prove that neither shipped key
    // is set to it.
    EXPECT_FALSE(gameKey->empty());
    EXPECT_FALSE(secretKey->empty());
}

TEST_F(ScratchContent, MissingAssetLogsAndGivesInitialValues) {
    auto settings = AnalyticsSettings::Load();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(log.Count(kNoSettings), 1);
    // A missing asset is reported as information, not as a warning or error, and loading still
    // returns a usable object.
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(settings->GetGameKey(RuntimePlatform::Android), "");
    EXPECT_FALSE(settings->LoggingEnabled());
}

TEST_F(ScratchContent, UnreadableAssetsCountAsMissing) {
    // In order: invalid JSON, a root that is not an object, another type's name, no type, a type
    // that is not a string, and the right type with fields that are not an object.
    const char* texts[] = {
        "not json",
        "[1, 2]",
        R"({"type": "Something.Else", "fields": {"_gameAnalyticsAndroidGameKey": "k"}})",
        R"({"fields": {"_gameAnalyticsAndroidGameKey": "k"}})",
        R"({"type": 5})",
        R"({"type": "Quorvanta.Analytics.AnalyticsSettings", "fields": [1]})",
    };
    for (const char* text : texts) {
        WriteAsset("AnalyticsSettings", text);
        // Makes the count of 1 apply to this text alone.
        log.Clear();
        auto settings = AnalyticsSettings::Load();
        EXPECT_EQ(log.Count(kNoSettings), 1) << text;
        // Two of the texts carry the key "k", which must not leak through when the asset is
        // rejected.
        EXPECT_EQ(settings->GetGameKey(RuntimePlatform::Android), "") << text;
    }
}

TEST_F(ScratchContent, PresentAssetIsReadAndFieldsLeftOutKeepTheirInitialValues) {
    // The Facebook id is a number where text is expected. That field alone falls back to no value;
    // the 7 is not converted, and the key and logging flag beside it are still read.
    WriteAsset("AnalyticsSettings", R"({"type": "Quorvanta.Analytics.AnalyticsSettings",
        "fields": {"_gameAnalyticsAndroidGameKey": "g", "_loggingEnabled": true, "_facebookAppId": 7}})");
    auto settings = AnalyticsSettings::Load();
    EXPECT_FALSE(log.Contains(kNoSettings));
    EXPECT_EQ(settings->GetGameKey(RuntimePlatform::Android), "g");
    // The secret key is absent from the asset, so it keeps its initial empty string.
    EXPECT_EQ(settings->GetSecretKey(RuntimePlatform::Android), "");
    EXPECT_EQ(settings->FacebookAppId(), std::nullopt);
    EXPECT_TRUE(settings->LoggingEnabled());
}

TEST_F(ScratchContent, InstanceIsLoadedOnceAndShared) {
    WriteAsset("AnalyticsSettings", R"({"type": "Quorvanta.Analytics.AnalyticsSettings",
        "fields": {"_gameAnalyticsAndroidGameKey": "first"}})");
    // The instance stays for the life of the program, so this has to be the first use of
    // Instance() in the run; an earlier one would have fixed other contents.
    const AnalyticsSettings& first = AnalyticsSettings::Instance();
    WriteAsset("AnalyticsSettings", R"({"type": "Quorvanta.Analytics.AnalyticsSettings",
        "fields": {"_gameAnalyticsAndroidGameKey": "second"}})");
    // Same address and still "first", although the file on disk now says "second": the asset is
    // not read again.
    EXPECT_EQ(&AnalyticsSettings::Instance(), &first);
    EXPECT_EQ(first.GetGameKey(RuntimePlatform::Android), "first");
}

// Covers both paths in one test: the folder starts empty, and the asset is written only after the
// defaults have been checked.
TEST_F(ScratchContent, IdfaContainerDefaultsWhenMissingAndReadsItsAsset) {
    auto missing = IdfaAuthorizationInfoContainer::Load();
    EXPECT_TRUE(log.Contains(
        "QUORVANTA ANALYTICS: There's no Idfa authorization info container. Creating a new one."));
    EXPECT_EQ(missing->UserTrackingUsageDescription(),
              "Your data may be used by our team and our partners for personalized advertising and analytics "
              "purposes.");
    EXPECT_EQ(missing->SkadNetworkIds(),
              (std::vector<std::string>{"v9wttpbfk9.skadnetwork", "n38lu8286q.skadnetwork"}));

    WriteAsset("IdfaAuthorizationInfoContainer",
               R"({"type": "Quorvanta.Analytics.IdfaAuthorization.IdfaAuthorizationInfoContainer",
                   "fields": {"_userTrackingUsageDescription": "We count levels.", "_skadNetworkIds": ["a.skadnetwork"]}})");
    // Removes the message logged by the first load, so the empty log below shows that the second
    // one found its asset.
    log.Clear();
    auto loaded = IdfaAuthorizationInfoContainer::Load();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(loaded->UserTrackingUsageDescription(), "We count levels.");
    // The list in the asset replaces the two default ids instead of being added to them.
    EXPECT_EQ(loaded->SkadNetworkIds(), (std::vector<std::string>{"a.skadnetwork"}));
}

}  // namespace
