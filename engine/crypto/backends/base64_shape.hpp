#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// The strict shape both backends accept before decoding, as their own decoders differ in what
// they tolerate (line breaks, blanks): the number of '=' at the end, or nullopt when the text
// is not whole groups of four alphabet characters.
inline std::optional<std::size_t> Base64Padding(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        const char c = text[i];
        const bool inAlphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '+' || c == '/';
        if (!inAlphabet) return std::nullopt;
    }
    return padding;
}

}  // namespace engine
