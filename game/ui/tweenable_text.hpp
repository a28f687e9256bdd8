#pragma once

#include <string>

#include "engine/core/ref.hpp"
#include "engine/flow/tween.hpp"
#include "engine/ui/rich_text_label.hpp"

// A label showing one number inside a format text ("{0}" marks the number), animated
// toward new values instead of jumping.
class TweenableText {
public:
    TweenableText(engine::Ref<engine::RichTextLabel> text, std::string baseText);

    float GetCurrent() const { return _value; }
    void SetCurrent(float value);
    void SetBaseText(std::string text);

    // Counts the shown number to `target` over one second. Earlier animations keep running;
    // the latest one writes last. `owner` ends the animation when it is destroyed.
    engine::Tween AnimateTo(float target, const engine::Object& owner);
    // Writes `value` digit for digit: a float counter rounds amounts beyond 2^24.
    void ShowWhole(int value);

private:
    void Write();
    void WriteNumber(const std::string& number);

    engine::Ref<engine::RichTextLabel> _text;
    std::string _baseText;
    float _value = 0;
};
