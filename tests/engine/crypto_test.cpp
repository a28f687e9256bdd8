/*
 * Checks the hash, keyed hash and Base64 functions against published vectors, so a failure points
 * at the implementation and not at the expected text. Digests come back as raw byte arrays and go
 * through Hex before they are compared. Base64 is checked in both directions and then with text
 * that the decoder must refuse.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/crypto/crypto.hpp"

using engine::Crypto;

namespace {

// Templated on the array length so that the 16-byte MD5 and 32-byte SHA-256 digests share one
// helper.
template <std::size_t N>
std::string Hex(const std::array<std::uint8_t, N>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t byte : bytes) {
        // High four bits first, then the low four: byte 0x92 gives digits[9] and digits[2], so
        // "92". Each byte always gives two characters, leading zero included.
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

}  // namespace

TEST(Crypto, HmacMd5MatchesRfc2202Vectors) {
    struct Case {
        std::string key;
        std::string data;
        const char* digest;
    };
    // The key for the fourth case: 25 bytes with the values 1 to 25.
    std::string counting;
    for (char c = 1; c <= 25; ++c) counting += c;
    // The 80-byte keys exceed MD5's 64-byte block, so HMAC has to hash the key before using it;
    // the shorter keys are padded instead.
    const Case cases[] = {
        {std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
        {std::string(16, '\xaa'), std::string(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6"},
        {counting, std::string(50, '\xcd'), "697eaf0aca3a3aea3a75164746ffaa79"},
        {std::string(16, '\x0c'), "Test With Truncation", "56461ef2342edc00f9bab995690efd4c"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "6f630fad67cda0ee1fb1f562db3aa53e"},
    };
    for (const Case& c : cases) EXPECT_EQ(Hex(Crypto::HmacMd5(c.key, c.data)), c.digest) << c.data;
}

TEST(Crypto, Sha256MatchesFips180Vectors) {
    // The 56-byte message leaves no room in its 64-byte block for the end marker and the 8-byte
    // length, so padding runs into a second block. The million-byte message covers many blocks.
    const std::pair<std::string, const char*> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // Prints the length on failure, since the longest input would flood the output.
    for (const auto& [data, digest] : cases) EXPECT_EQ(Hex(Crypto::Sha256(data)), digest) << data.size();
}

TEST(Crypto, Base64MatchesRfc4648VectorsAndRejectsMalformedText) {
    // The last pair reaches both symbol characters: the bytes fb ff bf split into the six-bit
    // groups 62, 63, 62, 63, which are "+/+/".
    const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"},
                                                         {"\xfb\xff\xbf", "+/+/"}};
    for (const auto& [plain, encoded] : cases) {
        const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(Crypto::Base64Encode(bytes), encoded);
        EXPECT_EQ(Crypto::Base64Decode(encoded), bytes) << encoded;
    }
    // Covers missing or excess padding, padding before the end, a character outside the alphabet,
    // and whitespace or line breaks at any place. Each must give no value at all, not a partly
    // decoded one.
    for (const char* bad :
         {"Zg=", "Zg", "Z===", "====", "Zm9v\n", "Zm 9", "Zm9v!A==", "Z=g=", "Zm9v\r\nYmFy", " Zm9v"})
        EXPECT_FALSE(Crypto::Base64Decode(bad).has_value()) << bad;
}
