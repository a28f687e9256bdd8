#include "framework/save/hmac_md5.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace Quorvanta::Lite::Utils {

Md5Digest HmacMd5(std::string_view key, std::string_view data) {
    Md5Digest digest{};
    unsigned int length = 0;
    const unsigned char* ok =
        HMAC(EVP_md5(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data(), &length);
    if (ok == nullptr || length != digest.size()) throw std::runtime_error("HMAC-MD5 failed");
    return digest;
}

}  // namespace Quorvanta::Lite::Utils
