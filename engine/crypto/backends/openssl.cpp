#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

#include "engine/crypto/backends/base64_shape.hpp"
#include "engine/crypto/crypto.hpp"

namespace engine {

Crypto::Md5Digest Crypto::HmacMd5(std::string_view key, std::string_view data) {
    Md5Digest digest{};
    unsigned int length = 0;
    const unsigned char* ok =
        HMAC(EVP_md5(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data(), &length);
    if (ok == nullptr || length != digest.size()) throw std::runtime_error("HMAC-MD5 failed");
    return digest;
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
    out.resize(static_cast<std::size_t>(written) - *padding);
    return out;
}

std::string_view Crypto::backend() {
    return "openssl";
}

}  // namespace engine
