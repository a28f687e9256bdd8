/*
 * Compares rendered pictures by their colour channels, leaving alpha out. IsBlank reads the pixels
 * directly, while the two region measures step over a grid of sample points in fractions of the
 * picture and fetch each through Pixel.
 */
#include "app/frontend/picture_check.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace app::frontend {
namespace {

int Pixel(const Picture& p, float fx, float fy, int channel) {
    // A fraction of 1 would land one past the last column, so it is held to the edge pixel.
    const int x = std::clamp(static_cast<int>(fx * p.width), 0, p.width - 1);
    const int y = std::clamp(static_cast<int>(fy * p.height), 0, p.height - 1);
    // Widened before multiplying, so the index of a large picture does not overflow int.
    return p.rgba[(static_cast<size_t>(y) * p.width + x) * 4 + channel];
}

}  // namespace

bool IsBlank(const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return true;
    // Share of pixels that differ clearly from the first one; a drawn scene has many.
    const size_t count = static_cast<size_t>(picture.width) * picture.height;
    size_t differing = 0;
    for (size_t i = 0; i < count; ++i) {
        int delta = 0;
        for (int c = 0; c < 3; ++c) delta += std::abs(picture.rgba[i * 4 + c] - picture.rgba[c]);
        // The limit applies to the three channels' sum: 8 off in each makes 24 and does not count,
        // 9 in each makes 27 and does.
        if (delta > 24) ++differing;
    }
    return differing < count / 100;
}

double RegionDifference(const Picture& a, const Picture& b, const Region& region) {
    if (a.width <= 0 || b.width <= 0) return 0;
    // The grid has the pixel density of a, and b is read at the same fractions. At least one
    // sample remains, so the mean has something to divide by.
    const int columns = std::max(1, static_cast<int>((region.right - region.left) * a.width));
    const int rows = std::max(1, static_cast<int>((region.bottom - region.top) * a.height));
    double sum = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            // The half aims at pixel centres: from left 0.25 in a width of 200 the first sample
            // falls at 50.5, inside pixel 50.
            const float fx = region.left + (x + 0.5f) / a.width;
            const float fy = region.top + (y + 0.5f) / a.height;
            for (int c = 0; c < 3; ++c) sum += std::abs(Pixel(a, fx, fy, c) - Pixel(b, fx, fy, c));
        }
    }
    return sum / (3.0 * columns * rows);
}

double ColourShare(const Picture& picture, const Region& region, int r, int g, int b, int tolerance) {
    if (picture.width <= 0 || picture.height <= 0) return 0;
    const int columns = std::max(1, static_cast<int>((region.right - region.left) * picture.width));
    const int rows = std::max(1, static_cast<int>((region.bottom - region.top) * picture.height));
    const int wanted[3] = {r, g, b};
    long long matching = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const float fx = region.left + (x + 0.5f) / picture.width;
            const float fy = region.top + (y + 0.5f) / picture.height;
            bool same = true;
            // One channel out of tolerance rules the pixel out; a difference equal to the
            // tolerance still matches.
            for (int c = 0; c < 3; ++c)
                same = same && std::abs(Pixel(picture, fx, fy, c) - wanted[c]) <= tolerance;
            if (same) ++matching;
        }
    }
    return static_cast<double>(matching) / (static_cast<double>(columns) * rows);
}

}  // namespace app::frontend
