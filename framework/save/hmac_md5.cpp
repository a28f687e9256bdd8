#include "framework/save/hmac_md5.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace Quorvanta::Lite::Utils {

namespace {

constexpr std::size_t kBlock = 64;  // MD5's block size

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

[[noreturn]] void Fail() {
    throw std::runtime_error("HMAC-MD5 failed");
}

// Built on the digest rather than the library's HMAC call, which sets up a MAC object on
// every call: a save write hashes every time, and that setup cost more than the hashing.
Md5Digest Md5(EVP_MD_CTX& context, std::string_view first, std::string_view second) {
    Md5Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestInit_ex(&context, EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(&context, first.data(), first.size()) != 1 ||
        EVP_DigestUpdate(&context, second.data(), second.size()) != 1 ||
        EVP_DigestFinal_ex(&context, digest.data(), &length) != 1 || length != digest.size())
        Fail();
    return digest;
}

}  // namespace

Md5Digest HmacMd5(std::string_view key, std::string_view data) {
    const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    if (!context) Fail();
    std::array<char, kBlock> block{};
    if (key.size() > kBlock) {
        const Md5Digest shortened = Md5(*context, key, {});
        std::copy(shortened.begin(), shortened.end(), block.begin());
    } else {
        std::copy(key.begin(), key.end(), block.begin());
    }
    std::array<char, kBlock> pad{};
    for (std::size_t i = 0; i < kBlock; ++i) pad[i] = static_cast<char>(block[i] ^ 0x36);
    const Md5Digest inner = Md5(*context, {pad.data(), kBlock}, data);
    for (std::size_t i = 0; i < kBlock; ++i) pad[i] = static_cast<char>(block[i] ^ 0x5c);
    return Md5(*context, {pad.data(), kBlock}, {reinterpret_cast<const char*>(inner.data()), inner.size()});
}

}  // namespace Quorvanta::Lite::Utils
