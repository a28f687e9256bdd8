#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The standard digests and base64, computed by the library the build chose (TROWEL_CRYPTO:
// OpenSSL's libcrypto or mbed TLS). Both give the same bytes, so a save hashed by one checks
// under the other.
class Crypto {
public:
    using Md5Digest = std::array<std::uint8_t, 16>;
    using Sha256Digest = std::array<std::uint8_t, 32>;

    // HMAC-MD5 (RFC 2104) of `data` under `key`.
    static Md5Digest HmacMd5(std::string_view key, std::string_view data);
    static Sha256Digest Sha256(std::string_view data);

    // Standard base64 (RFC 4648 alphabet, '=' padding, no line breaks).
    static std::string Base64Encode(std::span<const std::uint8_t> bytes);
    // Strict: the length must be a multiple of 4 and only the last two characters may be '='.
    // Anything else (whitespace included) gives nullopt.
    static std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

    // "openssl" or "mbedtls".
    static std::string_view backend();
};

}  // namespace engine
