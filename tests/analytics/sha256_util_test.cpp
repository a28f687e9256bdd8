/*
 * Pins the SHA-256 helper to fixed digests, so a change in hashing, letter case or byte handling
 * shows up at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "analytics/user_id/sha256_util.hpp"

using Quorvanta::Analytics::SHA256Util;

TEST(SHA256Util, HashIsTheLowerCaseHexDigestOfTheUtf8Bytes) {
    struct Case {
        std::string value;
        std::string hash;
    };
    // The last value is é as its two UTF-8 bytes; hashing it as a single character code would give
    // another digest.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"test-device", "2fe90d9c33ad85a19cd001498db13fb2235742686b47cf8cf6ed6b6014305588"},
        {"\xc3\xa9", "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c"},
    };
    for (const Case& c : cases) {
        const std::string hash = SHA256Util::Hash(c.value);
        EXPECT_EQ(hash, c.hash) << c.value;
        // 32 digest bytes at two hex digits each.
        EXPECT_EQ(hash.size(), 64u);
    }
}
