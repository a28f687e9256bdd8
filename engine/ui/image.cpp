/*
 * Sets an image's fill, testing for NaN before clamping the amount.
 */
#include "engine/ui/image.hpp"

#include <cmath>

#include "engine/math/mathf.hpp"

namespace engine {

void Image::SetFillAmount(float amount) {
    fillAmount = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

}  // namespace engine
