/*
 * Turns a float into whole-number text; -0.4 rounds to minus zero and returns early.
 */
#include "engine/math/mathf.hpp"



namespace engine::Mathf {

std::string FormatZero(float v) {
    const double rounded = std::round(static_cast<double>(v));
    if (rounded == 0.0) return "0";  // never "-0"
    return std::to_string(static_cast<long long>(rounded));
}

}  // namespace engine::Mathf
