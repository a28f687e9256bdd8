/*
 * Checks that reads, the log and the content store refuse FIFOs, devices and sockets instead of
 * waiting on them, and that the default data path follows the XDG rules. The file tests work in a
 * scratch directory which the fixture makes and removes around each test. The path test touches no
 * files and passes the environment values in as arguments.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/content/content_error.hpp"
#include "engine/content/content_store.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/regular_file.hpp"
#include "tests/support/browser_build.hpp"

namespace fs = std::filesystem;

namespace {

class RegularFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory.
        // Leftovers under the same id are removed before use.
        _dir = fs::temp_directory_path() / ("trowel-regular-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports failure without throwing, so cleanup cannot raise an
        // exception out of TearDown.
        fs::remove_all(_dir, ec);
    }
    fs::path _dir;
};

struct Special {
    const char* name;
    // Returns void because the ASSERT macros leave the enclosing function with a plain return.
    std::function<void(const fs::path&)> make;
};

// Reading these like a plain file could hang: opening a FIFO for reading waits for a writer, and
// /dev/zero has no end. The device is reached through a symbolic link, so the check must look at
// the link's target.
const Special kSpecials[] = {
    {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
    {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    {"socket",
     [](const fs::path& p) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // Bounds the copy to the fixed sun_path array and ends it with a null.
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", p.c_str());
         // Binding is what creates the socket file, and the file stays after the descriptor is
         // closed.
         ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
         ::close(fd);
     }},
};

TEST_F(RegularFile, OnlyARegularFileIsReadAndASpecialOneIsRefusedByName) {
    SKIP_IN_BROWSER_BUILD("FIFOs or devices");
    // The temporary stream closes at the end of the statement, so the bytes are written before the
    // read below.
    std::ofstream(_dir / "plain") << "bytes";
    EXPECT_EQ(engine::ReadRegularFile((_dir / "plain").string()), std::optional<std::string>("bytes"));
    // A missing file and a directory give an empty result, while special files throw, so callers
    // can tell absent from refused.
    EXPECT_EQ(engine::ReadRegularFile((_dir / "missing").string()), std::nullopt);
    EXPECT_EQ(engine::ReadRegularFile(_dir.string()), std::nullopt);  // a directory reads as nothing
    for (const Special& special : kSpecials) {
        SCOPED_TRACE(special.name);
        const fs::path path = _dir / special.name;
        special.make(path);
        EXPECT_THROW((void)engine::ReadRegularFile(path.string()), engine::NotARegularFile);
        EXPECT_THROW(engine::RequireRegularFileOrNothing(path.string()), engine::NotARegularFile);
    }
    EXPECT_NO_THROW(engine::RequireRegularFileOrNothing((_dir / "plain").string()));
    EXPECT_NO_THROW(engine::RequireRegularFileOrNothing((_dir / "missing").string()));
}

// The log file and a content file in a FIFO's place: a warning or a content error, no wait.
TEST_F(RegularFile, TheLogAndTheContentRefuseAFifo) {
    SKIP_IN_BROWSER_BUILD("FIFOs");
    ASSERT_EQ(::mkfifo((_dir / "game.log").c_str(), 0644), 0);
    {
        // Capture starts before the log file is set, so the single warning about the FIFO is
        // caught.
        engine::LogCapture log;
        engine::Log::SetLogFile((_dir / "game.log").string());
        EXPECT_EQ(log.texts().size(), 1u);
        engine::Log::SetLogFile("");
    }
    fs::create_directories(_dir / "Scenes");
    ASSERT_EQ(::mkfifo((_dir / "Scenes" / "Level.json").c_str(), 0644), 0);
    engine::Engine engine;
    auto& store = engine.GetSubsystem<engine::ContentStore>();
    store.SetRoot(_dir.string());
    try {
        (void)store.ReadFile("Scenes/Level");
        ADD_FAILURE() << "read a FIFO";
    } catch (const engine::ContentError& e) {
        // The error names the file relative to the root, with the .json extension that the caller
        // left out.
        EXPECT_EQ(e.file(), "Scenes/Level.json");
    }
}

// The XDG base directory rules: absolute paths only, relative ones ignored, no shared fallback.
TEST(DefaultDataPath, FollowsTheXdgRulesAndNeverFallsBackOnASharedDirectory) {
    struct Case {
        const char* name;
        // A null pointer stands for an unset variable, as getenv returns it. An empty string must
        // be treated the same way.
        const char* xdg;
        const char* home;
        // No value means there is no usable directory, which the caller has to handle.
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME wins", "/data", "/home/ann", "/data/trowel"},
        {"HOME without XDG_DATA_HOME", nullptr, "/home/ann", "/home/ann/.local/share/trowel"},
        {"empty XDG_DATA_HOME", "", "/home/ann", "/home/ann/.local/share/trowel"},
        {"relative XDG_DATA_HOME is ignored", "data", "/home/ann", "/home/ann/.local/share/trowel"},
        {"neither set", nullptr, nullptr, std::nullopt},
        {"both empty", "", "", std::nullopt},
        {"relative HOME", nullptr, "home/ann", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::Application::DefaultPersistentDataPath(c.xdg, c.home), c.expected);
    }
}

}  // namespace
