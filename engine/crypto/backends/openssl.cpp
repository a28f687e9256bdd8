/*
 * Implements the Crypto digests and base64 on libcrypto's EVP calls. HMAC-MD5 is assembled from
 * plain MD5 runs over one reused context, while SHA-256 uses the one-shot call. Digest failures
 * throw, and text that is not strict base64 gives nullopt.
 */
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

#include "engine/crypto/backends/base64_shape.hpp"
#include "engine/crypto/crypto.hpp"

namespace engine {

namespace {

// MD5 works on 64-byte blocks, and HMAC fits its key to exactly one block.
constexpr std::size_t kMd5Block = 64;

// Lets unique_ptr free the context on every way out, including when HmacFailed throws.
struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

[[noreturn]] void HmacFailed() {
    throw std::runtime_error("HMAC-MD5 failed");
}

// Hashes both pieces as if they were joined, without building the joined string. Each run
// initialises the context again, so the caller can reuse it for the next one.
Crypto::Md5Digest Md5(EVP_MD_CTX& context, std::string_view first, std::string_view second) {
    Crypto::Md5Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestInit_ex(&context, EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(&context, first.data(), first.size()) != 1 ||
        EVP_DigestUpdate(&context, second.data(), second.size()) != 1 ||
        EVP_DigestFinal_ex(&context, digest.data(), &length) != 1 || length != digest.size())
        HmacFailed();
    return digest;
}

}  // namespace

// Built on the digest rather than the library's HMAC call, which sets up a MAC object on
// every call: a save write hashes every time, and that setup cost more than the hashing.
Crypto::Md5Digest Crypto::HmacMd5(std::string_view key, std::string_view data) {
    const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    if (!context) HmacFailed();
    // Zero-filled, so a short key is padded to the block. A key of 64 bytes is used as it is; one
    // of 65 is replaced by its 16-byte digest and 48 zeros.
    std::array<char, kMd5Block> block{};
    if (key.size() > kMd5Block) {
        const Md5Digest shortened = Md5(*context, key, {});
        std::copy(shortened.begin(), shortened.end(), block.begin());
    } else {
        std::copy(key.begin(), key.end(), block.begin());
    }
    std::array<char, kMd5Block> pad{};
    // The inner run hashes this pad and the data, the outer run the second pad and the inner
    // digest. Both pads start from the same block, so it must stay unchanged between them.
    for (std::size_t i = 0; i < kMd5Block; ++i) pad[i] = static_cast<char>(block[i] ^ 0x36);
    const Md5Digest inner = Md5(*context, {pad.data(), kMd5Block}, data);
    for (std::size_t i = 0; i < kMd5Block; ++i) pad[i] = static_cast<char>(block[i] ^ 0x5c);
    return Md5(*context, {pad.data(), kMd5Block},
               {reinterpret_cast<const char*>(inner.data()), inner.size()});
}

Crypto::Sha256Digest Crypto::Sha256(std::string_view data) {
    Sha256Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != digest.size())
        throw std::runtime_error("SHA-256 is not available");
    return digest;
}

std::string Crypto::Base64Encode(std::span<const std::uint8_t> bytes) {
    // The exact text length, 8 for 5 bytes. EVP_EncodeBlock also writes a NUL, which falls on the
    // string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty()) return out;
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<std::vector<std::uint8_t>> Crypto::Base64Decode(std::string_view text) {
    const std::optional<std::size_t> padding = Base64Padding(text);
    if (!padding) return std::nullopt;
    std::vector<std::uint8_t> out(3 * (text.size() / 4));
    if (text.empty()) return out;
    // EVP_DecodeBlock counts the padding as zero bytes; drop them.
    const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0) return std::nullopt;
    // "TQ==" decodes to 3 bytes with a padding of 2, which leaves 1.
    out.resize(static_cast<std::size_t>(written) - *padding);
    return out;
}

std::string_view Crypto::backend() {
    return "openssl";
}

}  // namespace engine
