#pragma once

#include "app/frontend/png_file.hpp"

namespace app::frontend {

// A part of a picture in fractions of its size, (0, 0) top left.
struct Region {
    float left = 0;
    float top = 0;
    float right = 1;
    float bottom = 1;
};

// True when the picture is (nearly) one flat colour: nothing was drawn, or only a clear.
bool IsBlank(const Picture& picture);
// Mean absolute difference of the colour channels over the region, 0..255; pictures of
// different sizes compare by the same fractions.
double RegionDifference(const Picture& a, const Picture& b, const Region& region);

}  // namespace app::frontend
