#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/ui_element.hpp"

namespace engine {

// A text label whose text may carry sprite and colour tags. The front end draws `runs()`.
class RichTextLabel : public UiElement {
public:
    std::string text;
    Color color = Color::white();
    float fontSize = 36.0f;
    std::string spriteAsset;  // the label's sprite set, which indexed sprite tags pick from
    bool richText = true;     // false shows the text with its tags as written

    void SetText(std::string value) { text = std::move(value); }
    void SetColor(Color value) { color = value; }

    // The text split into runs; parsed again only after `text`, `color` or `richText` changed.
    const std::vector<RichTextRun>& runs() const;
    // What a reader sees: the text without its tags, sprites left out.
    std::string visibleText() const { return RichTextVisibleText(runs()); }

private:
    mutable std::vector<RichTextRun> _runs;
    mutable std::string _parsedText;
    mutable Color _parsedColor;
    mutable bool _parsedRich = true;
    mutable bool _parsed = false;
};

}  // namespace engine
