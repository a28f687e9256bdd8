// The rich-text parser on arbitrary text: it ends, and what it returns is consistent.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/rich_text.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::Color base(0.25f, 0.5f, 0.75f, 1.0f);
    const auto runs = engine::ParseRichText(text, base);
    std::size_t textBytes = 0;
    for (const auto& run : runs) {
        if (run.kind == engine::RichTextRunKind::Text) {
            fuzz::Require(!run.text.empty());
            fuzz::Require(run.spriteIndex == -1 && run.spriteName.empty() && run.spriteAsset.empty());
            textBytes += run.text.size();
        } else {
            fuzz::Require(run.text.empty());
            // A sprite is picked by index or by name, never both.
            fuzz::Require((run.spriteIndex >= 0) != !run.spriteName.empty());
        }
        for (float channel : {run.color.r, run.color.g, run.color.b, run.color.a})
            fuzz::Require(channel >= 0.0f && channel <= 1.0f);
    }
    // Tags only ever remove text.
    const std::string visible = engine::RichTextVisibleText(runs);
    fuzz::Require(visible.size() == textBytes);
    fuzz::Require(visible.size() <= text.size());
    // Text without '<' has no tags: it is one run as written, in the base colour.
    if (text.find('<') == std::string_view::npos && !text.empty()) {
        fuzz::Require(runs.size() == 1 && runs[0].text == text && runs[0].color == base);
    }
    // Parsing what a reader sees again changes nothing when it holds no '<'.
    if (visible.find('<') == std::string::npos)
        fuzz::Require(engine::RichTextVisibleText(engine::ParseRichText(visible, base)) == visible);
    return 0;
}
