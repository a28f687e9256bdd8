/*
 * Keeps the current number as a float and rewrites the whole label when the number or the format
 * text changes. Animation steps go through SetCurrent, so a format text swapped in mid-animation
 * is used from then on.
 */
#include "game/ui/tweenable_text.hpp"

#include <string_view>
#include <utility>

#include "engine/flow/tweens.hpp"
#include "engine/math/mathf.hpp"

namespace {

constexpr float kAnimationSeconds = 1.0f;
constexpr std::string_view kPlaceholder = "{0}";

std::string Format(const std::string& baseText, const std::string& number) {
    std::string result = baseText;
    // The search resumes behind the inserted number, so inserted text is not scanned again:
    // "{0}/{0}" with "12" becomes "12/12".
    for (size_t at = result.find(kPlaceholder); at != std::string::npos;
         at = result.find(kPlaceholder, at + number.size()))
        result.replace(at, kPlaceholder.size(), number);
    return result;
}

}  // namespace

TweenableText::TweenableText(engine::Ref<engine::RichTextLabel> text, std::string baseText)
    : _text(std::move(text)), _baseText(std::move(baseText)) {}

void TweenableText::SetCurrent(float value) {
    _value = value;
    Write();
}

void TweenableText::SetBaseText(std::string text) {
    _baseText = std::move(text);
    Write();
}

// The callbacks hold a raw this, so `owner` should be the component that holds this object;
// otherwise a tween could outlive it.
engine::Tween TweenableText::AnimateTo(float target, const engine::Object& owner) {
    return engine::Tweens::To([this] { return GetCurrent(); }, [this](float v) { SetCurrent(v); }, target,
                              kAnimationSeconds)
        .SetEase(engine::Ease::OutCirc)
        .SetTarget(owner);
}

// For 16777217 the stored float becomes 16777216, but the label is written from the int and shows
// 16777217.
void TweenableText::ShowWhole(int value) {
    _value = static_cast<float>(value);
    WriteNumber(std::to_string(value));
}

void TweenableText::Write() {
    WriteNumber(engine::Mathf::FormatZero(_value));
}

void TweenableText::WriteNumber(const std::string& number) {
    // Without a label the value still advances; only the writing is skipped.
    if (!_text) return;
    _text->SetText(Format(_baseText, number));
}
