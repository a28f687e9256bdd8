#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "framework/save/base64.hpp"
#include "framework/save/hmac_md5.hpp"
#include "framework/save/save_settings.hpp"
#include "framework/save/save_system_json.hpp"
#include "tests/framework/save_test_fixture.hpp"

using namespace Quorvanta::Lite::Utils;

namespace {

std::string Hex(const std::uint8_t* bytes, std::size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// HMAC-MD5 through OpenSSL's EVP_MAC interface, not the one the store uses.
std::vector<std::uint8_t> ReferenceHmacMd5(const std::string& key, const std::string& data) {
    std::vector<std::uint8_t> out(16);
    std::size_t length = 0;
    const unsigned char* ok = EVP_Q_mac(nullptr, "HMAC", nullptr, "MD5", nullptr, key.data(), key.size(),
                                        reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                                        out.data(), out.size(), &length);
    EXPECT_NE(ok, nullptr);
    out.resize(length);
    return out;
}

// Plain base64 written out by hand, independent of the store's encoder.
std::string ReferenceBase64(const std::vector<std::uint8_t>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

std::string StoredHash(const std::string& hashFileText) {
    const auto hashFile = nlohmann::ordered_json::parse(hashFileText);
    return nlohmann::ordered_json::parse(hashFile.at("hash").get<std::string>()).get<std::string>();
}

}  // namespace

TEST(HmacMd5, MatchesRfc2202Vectors) {
    struct Case {
        std::string key;
        std::string data;
        const char* digest;
    };
    const Case cases[] = {
        {std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
        {std::string(16, '\xaa'), std::string(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
    };
    for (const Case& c : cases) {
        const Md5Digest digest = HmacMd5(c.key, c.data);
        EXPECT_EQ(Hex(digest.data(), digest.size()), c.digest) << c.data;
    }
}

TEST(Base64, MatchesRfc4648VectorsAndRejectsMalformedText) {
    const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases) {
        const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(Base64Encode(bytes), encoded);
        EXPECT_EQ(Base64Decode(encoded), bytes) << encoded;
    }
    for (const char* bad : {"Zg=", "Zg", "Z===", "====", "Zm9v\n", "Zm 9", "Zm9v!A==", "Z=g="})
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
}

using SaveHashTest = SaveStoreTest;

TEST_F(SaveHashTest, HashFileHoldsHmacOfTheDataFileUnderTheShippedKey) {
    SaveSystemJson store("SaveData", true, 1.0f, true, nullptr);
    store.SetValue("Money", 150, SaveMode::Force);
    store.SetValue("firstItem", true, SaveMode::Force);

    const std::string key = std::to_string(SaveSettings::kDefaultHashKey);
    EXPECT_EQ(StoredHash(Read("SaveData_hash")), ReferenceBase64(ReferenceHmacMd5(key, Read())));
}

TEST_F(SaveHashTest, ShippedSettingsHoldTheBuiltInKey) {
    EXPECT_EQ(SaveSettings::Load().HashKey(), SaveSettings::kDefaultHashKey);
}

TEST_F(SaveHashTest, SettingsAssetChoosesTheKey) {
    const std::string previous = engine::Application::contentDirectory();
    const auto content = _dir / "content";
    std::filesystem::create_directories(content / "Resources" / "Quorvanta");
    engine::Application::SetContentDirectory(content.string());
    const std::string asset = (content / "Resources" / "Quorvanta" / "SaveSettings.json").string();

    struct Case {
        const char* text;  // nullptr: no asset
        std::int32_t key;
    };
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
        std::filesystem::remove(asset);
        if (c.text) Write(c.text, "content/Resources/Quorvanta/SaveSettings.json");
        EXPECT_EQ(SaveSettings::Load().HashKey(), c.key);

        engine::LogCapture log;
        SaveSystemJson store("SaveData", false, 1.0f, true, nullptr);
        store.SetValue("Money", 1, SaveMode::Force);
        EXPECT_EQ(StoredHash(Read("SaveData_hash")),
                  ReferenceBase64(ReferenceHmacMd5(std::to_string(c.key), Read())));
        for (const auto& line : log.texts()) EXPECT_EQ(line.find(std::to_string(c.key)), std::string::npos);
    }
    engine::Application::SetContentDirectory(previous);
}

TEST_F(SaveHashTest, DataHashedUnderAnotherKeyIsInvalid) {
    { SaveSystemJson("SaveData", false, 1.0f, true, nullptr).SetValue("Money", 1, SaveMode::Force); }
    const auto digest = ReferenceHmacMd5("12345", Read());
    const std::string hash = nlohmann::ordered_json(ReferenceBase64(digest)).dump();
    Write(nlohmann::ordered_json{{"hash", hash}}.dump(), "SaveData_hash");
    engine::LogCapture log;
    SaveSystemJson store("SaveData", false, 1.0f, true, nullptr);
    EXPECT_TRUE(log.Contains("QUORVANTA LITE: Save data valid: False"));
}
