/*
 * Follows a user id from the device identifier to the stored file and back. The first start hashes
 * the identifier and saves the result; later starts read the saved id and write it again with a
 * higher version. A stored value that cannot serve as an id is replaced by a newly derived one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/user_id/sha256_util.hpp"
#include "analytics/user_id/user_id_manager.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"

using namespace Quorvanta::Analytics;

namespace {

struct UserIdManagerTest : ::testing::Test {
    // Members are initialised before this body runs, so path is ready to use. Without the removal,
    // every test would be a second start.
    UserIdManagerTest() {
        std::filesystem::remove(path);
        std::filesystem::remove(path + "_hash");
    }

    nlohmann::json File() const {
        std::ifstream in(path);
        return nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    }

    const std::string path = engine::Application::persistentDataPath() + "/Analytics";
    // Matches the identifier in force when a test sets none.
    const std::string expected = SHA256Util::Hash("test-device");
    engine::Engine engine;
};

TEST_F(UserIdManagerTest, FirstStartDerivesTheIdFromTheDeviceAndStoresIt) {
    const std::string id = UserIdManager().GetUserId();
    EXPECT_EQ(id, expected);
    // The literal catches a change in the hash itself, which the comparison above would miss
    // because both sides use the same function.
    EXPECT_EQ(id, "2fe90d9c33ad85a19cd001498db13fb2235742686b47cf8cf6ed6b6014305588");

    const auto file = File();
    // The stored value is JSON text inside a JSON string, so the id carries its own quotes.
    EXPECT_EQ(file["userId"], "\"" + expected + "\"");
    EXPECT_EQ(file["_v"], "0");
    EXPECT_FALSE(std::filesystem::exists(path + "_hash"));
}

TEST_F(UserIdManagerTest, SecondStartReadsTheSameIdAndWritesItAgain) {
    UserIdManager().GetUserId();
    // With another device an id derived again would differ, so an equal id proves that it was read
    // from the file.
    engine::Application::SetDeviceUniqueIdentifier("another-device");
    const std::string id = UserIdManager().GetUserId();
    // The identifier is set through a static call, so it is put back before the checks for the
    // tests that follow.
    engine::Application::SetDeviceUniqueIdentifier("test-device");

    EXPECT_EQ(id, expected);
    EXPECT_EQ(File()["_v"], "1");
}

TEST_F(UserIdManagerTest, UnreadableStoredIdIsDerivedAgain) {
    // Each entry is valid JSON but no usable id: a number, null, a string with nothing in it and
    // an array.
    for (const char* stored : {"42", "null", "\"\"", "[1]"}) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // GetUserId reads it.
        std::ofstream(path) << nlohmann::json({{"userId", stored}, {"_v", "3"}}).dump();
        EXPECT_EQ(UserIdManager().GetUserId(), expected) << stored;
        EXPECT_EQ(File()["userId"], "\"" + expected + "\"") << stored;
    }
}

}  // namespace
