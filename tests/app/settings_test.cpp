/*
 * Checks that window and sound settings survive a save and a load, that bad files fall back to
 * defaults with a warning, and where the file lives by default. The file tests share a fixture
 * that gives each one its own temporary directory, and they watch warnings through LogCapture,
 * which has to exist before Load runs. The path test changes environment variables instead and
 * puts them back after each row.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/frontend/settings.hpp"
#include "engine/core/log.hpp"

using namespace app::frontend;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty directory of its own, so no test sees another's files or the user's
// real settings.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp creates the directory and overwrites the trailing X's in place, so the pattern
        // must be a writable string and is the real path only after the call.
        std::string pattern = (fs::temp_directory_path() / "trowel-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Puts the text at the same path on every call, replacing what was there. The temporary stream
    // closes at the end of its statement, so the text is in the file before the path is returned.
    fs::path Write(const std::string& text) {
        const fs::path path = _dir / "trowel" / "settings.json";
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path;
    }

    fs::path _dir;
};

TEST_F(SettingsFileTest, AMissingFileGivesTheDefaultsQuietly) {
    engine::LogCapture log;
    EXPECT_EQ(SettingsFile(_dir / "none.json").Load(), Settings{});
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsFileTest, SavedSettingsComeBackAfterARestart) {
    Settings changed;
    changed.width = 1600;
    changed.height = 900;
    changed.x = -40;
    changed.y = 30;
    changed.fullscreen = true;
    changed.vsync = false;
    // 0.25 has an exact binary form, so the equality below does not hinge on rounding in the text.
    changed.volume = 0.25f;
    changed.mute = true;
    // Neither "deep" nor "trowel" exists yet, so Save has to create the missing parents.
    const SettingsFile file(_dir / "deep" / "trowel" / "settings.json");
    ASSERT_TRUE(file.Save(changed));
    EXPECT_EQ(file.Load(), changed);
    // Nothing staged is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.path().parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, EachWrongFieldIsNamedAndTakesItsDefaultWhileTheRestIsKept) {
    struct Case {
        const char* text;
        const char* warning;  // empty: none expected
        Settings expected;
    };
    // The defaults with only the width changed: a row that expects this shows that the good width
    // was kept beside the bad field.
    Settings big;
    big.width = 1920;
    Settings quiet;
    quiet.volume = 0.0f;
    quiet.mute = true;
    // A wrong field costs only itself, but text that is not a JSON object costs everything, so the
    // cut-off row loses its width of 1920 too. An unknown field passes without a warning, and the
    // whole number 0 is accepted for the volume.
    const Case cases[] = {
        {R"({"width": 1920, "height": "tall"})", "field \"height\" should be a whole number", big},
        {R"({"width": 1920, "height": 10})", "field \"height\" should be a whole number from 320", big},
        {R"({"width": 1920, "fullscreen": 1})", "field \"fullscreen\" should be true or false", big},
        {R"({"width": 1920, "volume": 7})", "field \"volume\" should be a number from 0 to 1", big},
        {R"({"width": 1920, "x": 1e300})", "field \"x\" should be a whole number of pixels", big},
        {R"({"volume": 0, "mute": true, "unknown": [1]})", "", quiet},
        {R"({"width": 1920.5})", "field \"width\"", Settings{}},
        {R"({"width": 1920, )", "is not a JSON object", Settings{}},
        {R"([1280, 720])", "is not a JSON object", Settings{}},
        {"", "is not a JSON object", Settings{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path path = Write(c.text);
        engine::LogCapture log;
        EXPECT_EQ(SettingsFile(path).Load(), c.expected);
        if (*c.warning) {
            // Exactly one line, so a single mistake is not reported twice. ASSERT also guards the
            // lines()[0] reads that follow.
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].text.find(path.string()), std::string::npos);
            EXPECT_NE(log.lines()[0].text.find(c.warning), std::string::npos) << log.lines()[0].text;
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

TEST_F(SettingsFileTest, ADirectoryInThePlaceOfTheFileIsAWarningNotAFailedStart) {
    const fs::path path = _dir / "settings.json";
    fs::create_directories(path);
    engine::LogCapture log;
    EXPECT_EQ(SettingsFile(path).Load(), Settings{});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("is not a regular file"), std::string::npos);
    // Save reports failure by its return value when a directory holds the file's place.
    EXPECT_FALSE(SettingsFile(path).Save(Settings{}));
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    // The name is kept as a pointer, so it must outlive the guard, as the literals below do. The
    // old value is copied because setenv may invalidate what getenv returned. A null value unsets
    // the variable.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A variable that was unset before is unset again rather than left empty.
    ~ScopedEnv() { _old ? ::setenv(_name, _old->c_str(), 1) : ::unsetenv(_name); }

private:
    const char* _name;
    std::optional<std::string> _old;
};

// An absolute XDG_CONFIG_HOME wins. A relative, empty or unset one falls back to .config under
// HOME, and without a usable HOME there is no path at all.
TEST(SettingsPath, FollowsTheXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::string> expected;
    } cases[] = {
        {"/cfg", "/home/p", "/cfg/trowel/settings.json"},
        {"relative/cfg", "/home/p", "/home/p/.config/trowel/settings.json"},
        {"", "/home/p", "/home/p/.config/trowel/settings.json"},
        {nullptr, "/home/p", "/home/p/.config/trowel/settings.json"},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
        // Both guards last for one pass of the loop, so DefaultPath sees this row's values and the
        // next row starts from the real environment.
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        const auto path = SettingsFile::DefaultPath();
        EXPECT_EQ(path ? std::optional<std::string>(path->string()) : std::nullopt, c.expected);
    }
}

}  // namespace
