#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvanta::Lite::Utils {

// Standard base64 (RFC 4648 alphabet, '=' padding, no line breaks).
std::string Base64Encode(std::span<const std::uint8_t> bytes);

// Strict: the length must be a multiple of 4 and only the last two characters may be '='.
// Anything else (whitespace included) gives nullopt.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace Quorvanta::Lite::Utils
