#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Quorvanta::Lite::Utils {

using Md5Digest = std::array<std::uint8_t, 16>;

// HMAC-MD5 (RFC 2104) of `data` under `key`.
Md5Digest HmacMd5(std::string_view key, std::string_view data);

}  // namespace Quorvanta::Lite::Utils
