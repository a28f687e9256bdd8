/*
 * Implements the Crypto digests and base64 on mbed TLS. Digests look up the algorithm's descriptor
 * and throw if that or the hashing fails, while undecodable base64 text gives nullopt.
 */
#include <mbedtls/base64.h>
#include <mbedtls/md.h>

#include <stdexcept>

#include "engine/crypto/backends/base64_shape.hpp"
#include "engine/crypto/crypto.hpp"

namespace engine {

namespace {

// Only reinterprets the view's pointer, so the result is valid no longer than the text behind it.
const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

Crypto::Md5Digest Crypto::HmacMd5(std::string_view key, std::string_view data) {
    Md5Digest digest{};
    const mbedtls_md_info_t* md5 = mbedtls_md_info_from_type(MBEDTLS_MD_MD5);
    if (md5 == nullptr ||
        mbedtls_md_hmac(md5, Bytes(key), key.size(), Bytes(data), data.size(), digest.data()) != 0)
        throw std::runtime_error("HMAC-MD5 failed");
    return digest;
}

Crypto::Sha256Digest Crypto::Sha256(std::string_view data) {
    Sha256Digest digest{};
    const mbedtls_md_info_t* sha256 = mbedtls_md_info_from_type(MBEDTLS_MD_SHA256);
    if (sha256 == nullptr || mbedtls_md(sha256, Bytes(data), data.size(), digest.data()) != 0)
        throw std::runtime_error("SHA-256 is not available");
    return digest;
}

std::string Crypto::Base64Encode(std::span<const std::uint8_t> bytes) {
    // mbed TLS writes a terminating NUL as well.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    std::size_t written = 0;
    if (mbedtls_base64_encode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &written,
                              bytes.data(), bytes.size()) != 0)
        throw std::runtime_error("base64 encoding failed");
    // Drops the NUL: 5 bytes reserve 4 * 2 + 1 = 9 characters and keep 8.
    out.resize(written);
    return out;
}

std::optional<std::vector<std::uint8_t>> Crypto::Base64Decode(std::string_view text) {
    // This tests whether there is a count at all; a padding of 0 is valid and passes.
    if (!Base64Padding(text)) return std::nullopt;
    // Room for the unpadded case, trimmed below to what was written: "TQ==" reserves 3 bytes and
    // keeps 1.
    std::vector<std::uint8_t> out(3 * (text.size() / 4));
    if (text.empty()) return out;
    std::size_t written = 0;
    if (mbedtls_base64_decode(out.data(), out.size(), &written, Bytes(text), text.size()) != 0)
        return std::nullopt;
    out.resize(written);
    return out;
}

std::string_view Crypto::backend() {
    return "mbedtls";
}

}  // namespace engine
