/*
 * Keeps the last parse beside copies of the fields it came from and compares them on each call,
 * since public fields can change without a setter. A later reparse overwrites the runs behind the
 * returned reference.
 */
#include "engine/ui/rich_text_label.hpp"

namespace engine {

const std::vector<RichTextRun>& RichTextLabel::runs() const {
    if (_parsed && _parsedText == text && _parsedColor == color && _parsedRich == richText) return _runs;
    if (richText) {
        _runs = ParseRichText(text, color);
    } else {
        _runs.clear();
        if (!text.empty()) {
            RichTextRun run;
            run.text = text;
            run.color = color;
            _runs.push_back(std::move(run));
        }
    }
    _parsedText = text;
    _parsedColor = color;
    _parsedRich = richText;
    _parsed = true;
    return _runs;
}

}  // namespace engine
