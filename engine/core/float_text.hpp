#pragma once

#include <string>

namespace engine {

// The shortest text that reads back as the same float, as std::to_chars writes it: plain
// digits or an exponent ("1.5", "-0.25", "1e+20", "1e-07"), whichever is shorter, plain on a tie;
// "inf", "-inf", "nan". Our own so that every standard library (some lack floating
// std::to_chars) gives the same text.
std::string FloatText(float value);

}  // namespace engine
