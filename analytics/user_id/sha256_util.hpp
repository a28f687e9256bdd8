#pragma once

#include <string>
#include <string_view>

namespace Quorvanta::Analytics {

class SHA256Util {
public:
    // SHA-256 of the UTF-8 bytes of `value`, as 64 lower-case hexadecimal digits.
    static std::string Hash(std::string_view value);
};

}  // namespace Quorvanta::Analytics
