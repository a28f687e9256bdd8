/*
 * Converts between bytes and base64 text through OpenSSL's block calls, adding the strict input
 * checks and exact output sizes around them.
 */
#include "framework/save/base64.hpp"

#include <openssl/evp.h>

namespace Quorvanta::Lite::Utils {

namespace {
bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    // Each started group of 3 bytes gives 4 characters: 4 bytes give 4 * (6 / 3) = 8. The NUL that
    // EVP_EncodeBlock appends lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty()) return out;
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    // '=' is not in the alphabet, so "ab=c" and "====" fail here. EVP_DecodeBlock would tolerate
    // surrounding whitespace.
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (!IsBase64Char(text[i])) return std::nullopt;
    std::vector<std::uint8_t> out(3 * (text.size() / 4));
    if (text.empty()) return out;
    // EVP_DecodeBlock counts the padding as zero bytes; drop them.
    const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0) return std::nullopt;
    // "TQ==" decodes to 3 bytes, less 2 of padding leaves 1.
    out.resize(static_cast<std::size_t>(written) - padding);
    return out;
}

}  // namespace Quorvanta::Lite::Utils
