/*
 * Checks that the hash file holds a keyed digest of the exact bytes of the data file, and that the
 * key comes from the settings asset or falls back to a built-in value. The expected hash is made
 * from the data file as read back, with the key given to the HMAC as decimal text. The store keeps
 * the hash as a JSON string inside a JSON string, so a helper unwraps it twice before the two are
 * compared.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/crypto/crypto.hpp"
#include "framework/save/save_settings.hpp"
#include "framework/save/save_system_json.hpp"
#include "tests/framework/save_test_fixture.hpp"

using namespace Quorvanta::Lite::Utils;

namespace {

// Plain base64 written out by hand, independent of the encoder the store uses.
std::string ReferenceBase64(const engine::Crypto::Md5Digest& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Packs three bytes into 24 bits, with zeros past the end, and cuts them into four indexes
        // of 6 bits. A 16-byte digest makes six groups; the last holds one byte, so it ends in two
        // = signs and the result has 24 characters.
        const std::uint32_t n = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

// The HMAC itself is held to fixed vectors in the engine's tests.
std::string ExpectedHash(const std::string& key, const std::string& data) {
    return ReferenceBase64(engine::Crypto::HmacMd5(key, data));
}

// The first parse yields the hash member, whose text still carries its own quotes; the second
// parse takes them off. A missing member or broken JSON throws and so fails the test.
std::string StoredHash(const std::string& hashFileText) {
    const auto hashFile = nlohmann::ordered_json::parse(hashFileText);
    return nlohmann::ordered_json::parse(hashFile.at("hash").get<std::string>()).get<std::string>();
}

}  // namespace

using SaveHashTest = SaveStoreTest;

// A save written by any build of the game checks under any other: its hash is fixed bytes,
// whichever library computes them.
TEST_F(SaveHashTest, AFixedSaveFileHasAFixedHashAndLoadsAsValid) {
    const std::string data =
        R"({"Money":"150","firstItem":"true","_timestamp":"12/23/2026 20:38:05","_v":"3"})";
    // Checks the digest without the store first, so a failure here points at the crypto code and
    // not at loading.
    EXPECT_EQ(engine::Crypto::Base64Encode(engine::Crypto::HmacMd5("1739582461", data)),
              "1EsaNcua/dpa3Xbhb5UXUA==");
    Write(data);
    Write(R"({"hash":"\"1EsaNcua/dpa3Xbhb5UXUA==\"","_timestamp":"12/23/2026 20:38:05","_v":"3"})",
          "SaveData_hash");
    engine::LogCapture log;
    SaveSystemJson store("SaveData", false, 1.0f, true, nullptr);
    EXPECT_TRUE(log.Contains("QUORVANTA LITE: Save data valid: True"));
    EXPECT_EQ(store.GetValue<int>("Money", 0), 150);
}

TEST_F(SaveHashTest, HashFileHoldsHmacOfTheDataFileUnderTheShippedKey) {
    SaveSystemJson store("SaveData", true, 1.0f, true, nullptr);
    store.SetValue("Money", 150, SaveMode::Force);
    store.SetValue("firstItem", true, SaveMode::Force);

    const std::string key = std::to_string(SaveSettings::kDefaultHashKey);
    // The data is read after the second write, so a hash left over from the first would not match.
    EXPECT_EQ(StoredHash(Read("SaveData_hash")), ExpectedHash(key, Read()));
}

TEST_F(SaveHashTest, ShippedSettingsHoldTheBuiltInKey) {
    EXPECT_EQ(SaveSettings::Load().HashKey(), SaveSettings::kDefaultHashKey);
}

TEST_F(SaveHashTest, SettingsAssetChoosesTheKey) {
    // The content directory setting outlasts this test, so the old value is kept and put back at
    // the end.
    const std::string previous = engine::Application::contentDirectory();
    const auto content = _dir / "content";
    std::filesystem::create_directories(content / "Resources" / "Quorvanta");
    engine::Application::SetContentDirectory(content.string());
    const std::string asset = (content / "Resources" / "Quorvanta" / "SaveSettings.json").string();

    struct Case {
        const char* text;  // nullptr: no asset
        std::int32_t key;
    };
    // Only an integer that fits 32 bits is taken, and it may be negative. 4294967296 is 2 to the
    // power 32, which would become 0 if cut to 32 bits, so it gives the default, as do a quoted
    // number and a fraction. The type member is not required.
    const Case cases[] = {
        {R"({"type": "Quorvanta.Lite.Utils.SaveSettings", "fields": {"_hashKey": 12345}})", 12345},
        {R"({"fields": {"_hashKey": -8}})", -8},
        {nullptr, SaveSettings::kDefaultHashKey},
        {"not json", SaveSettings::kDefaultHashKey},
        {R"({"fields": {}})", SaveSettings::kDefaultHashKey},
        {R"({"fields": {"_hashKey": "12345"}})", SaveSettings::kDefaultHashKey},
        {R"({"fields": {"_hashKey": 4294967296}})", SaveSettings::kDefaultHashKey},
        {R"({"fields": {"_hashKey": 1.5}})", SaveSettings::kDefaultHashKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(no asset)");
        // Takes away the asset of the case before, so the nullptr case finds none. Removing an
        // absent file is not an error.
        std::filesystem::remove(asset);
        if (c.text) Write(c.text, "content/Resources/Quorvanta/SaveSettings.json");
        EXPECT_EQ(SaveSettings::Load().HashKey(), c.key);

        engine::LogCapture log;
        SaveSystemJson store("SaveData", false, 1.0f, true, nullptr);
        store.SetValue("Money", 1, SaveMode::Force);
        EXPECT_EQ(StoredHash(Read("SaveData_hash")), ExpectedHash(std::to_string(c.key), Read()));
        // The key must not appear in any line logged while the store starts and saves.
        for (const auto& line : log.texts()) EXPECT_EQ(line.find(std::to_string(c.key)), std::string::npos);
    }
    engine::Application::SetContentDirectory(previous);
}

TEST_F(SaveHashTest, DataHashedUnderAnotherKeyIsInvalid) {
    { SaveSystemJson("SaveData", false, 1.0f, true, nullptr).SetValue("Money", 1, SaveMode::Force); }
    // dump adds the inner quotes, so the forged file has the usual shape and fails on the key
    // alone.
    const std::string hash = nlohmann::ordered_json(ExpectedHash("12345", Read())).dump();
    Write(nlohmann::ordered_json{{"hash", hash}}.dump(), "SaveData_hash");
    engine::LogCapture log;
    SaveSystemJson store("SaveData", false, 1.0f, true, nullptr);
    EXPECT_TRUE(log.Contains("QUORVANTA LITE: Save data valid: False"));
}
