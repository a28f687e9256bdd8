#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.hpp"

namespace engine {

enum class RichTextRunKind { Text, Sprite };

// A stretch of a label with one look: plain text in one colour, or one inline sprite.
struct RichTextRun {
    RichTextRunKind kind = RichTextRunKind::Text;
    std::string text;         // Text runs only
    int spriteIndex = -1;     // Sprite runs: index into the label's sprite set, or -1 when named
    std::string spriteName;   // Sprite runs: sprite name, or empty when indexed
    std::string spriteAsset;  // Sprite runs: sprite set named in the tag, empty for the label's own
    Color color = Color::white();

    bool operator==(const RichTextRun&) const = default;
};

// Splits rich text into runs. Understood tags: <sprite=N>, <sprite index=N>, <sprite name="x">
// (also <sprite="set" index=N> and unquoted names), <color=#RGB[A]|#RRGGBB[AA]|name> and
// </color>, closing the innermost colour. Tag and attribute names ignore case. Anything else
// between angle brackets, and every malformed tag, stays as literal text; a stray </color> is
// dropped. The parser makes one forward pass with a bounded look-ahead, so any input ends.
std::vector<RichTextRun> ParseRichText(std::string_view text, Color baseColor = Color::white());

// The text a reader sees, with tags removed and sprites left out.
std::string RichTextVisibleText(const std::vector<RichTextRun>& runs);

}  // namespace engine
