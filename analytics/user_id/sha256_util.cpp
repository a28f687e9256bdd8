/*
 * Hashes a string with the engine's SHA-256 and writes the digest as text, two characters for each
 * byte.
 */
#include "analytics/user_id/sha256_util.hpp"

#include "engine/crypto/crypto.hpp"

namespace Quorvanta::Analytics {

std::string SHA256Util::Hash(std::string_view value) {
    static constexpr char hexDigits[] = "0123456789abcdef";
    const engine::Crypto::Sha256Digest digest = engine::Crypto::Sha256(value);
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        // The high half goes first: 0x3c becomes "3c".
        hex.push_back(hexDigits[byte >> 4]);
        hex.push_back(hexDigits[byte & 0x0f]);
    }
    return hex;
}

}  // namespace Quorvanta::Analytics
