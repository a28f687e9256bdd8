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
// Share of the region's pixels, 0..1, within `tolerance` of the colour in every channel: how
// much of a picture is the bare clear colour (sky), say.
double ColourShare(const Picture& picture, const Region& region, int r, int g, int b, int tolerance = 3);

}  // namespace app::frontend
