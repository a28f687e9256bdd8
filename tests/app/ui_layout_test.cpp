#include <gtest/gtest.h>

#include "app/frontend/ui_layout.hpp"

using namespace app::frontend;
using engine::Vector2;

namespace {

TEST(UiLayout, ElementsSitAtTheirAnchorsMovedByScaledOffsets) {
    // Reference 1000 × 2000 on a 2000 × 500 window: ratios 2 and 0.25, scale 0.707...
    const Vector2 reference{1000, 2000}, screen{2000, 500};
    const float s = UiScale(reference, screen);
    EXPECT_NEAR(s, 0.70710678f, 1e-6f);
    struct Case {
        const char* label;
        Vector2 anchor, position, size;
        ScreenRect expected;
    } cases[] = {
        {"centre", {0.5f, 0.5f}, {0, 0}, {100, 40}, {1000 - 50 * s, 250 - 20 * s, 100 * s, 40 * s}},
        {"bottom left corner", {0, 0}, {0, 0}, {10, 10}, {-5 * s, 500 - 5 * s, 10 * s, 10 * s}},
        {"top right, moved in", {1, 1}, {-100, -50}, {20, 20}, {2000 - 110 * s, 40 * s, 20 * s, 20 * s}},
        {"up is up", {0.5f, 0}, {0, 200}, {0, 0}, {1000, 500 - 200 * s, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ScreenRect r = PlaceUiElement(c.anchor, c.position, c.size, reference, screen);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    }
    EXPECT_EQ(UiScale({0, 100}, screen), 1.0f);
    EXPECT_EQ(UiScale(reference, {0, 0}), 1.0f);
}

TEST(UiLayout, ContainsIsInclusiveOfTheEdges) {
    const ScreenRect r{10, 20, 30, 40};
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_TRUE(r.Contains({40, 60}));
    EXPECT_FALSE(r.Contains({9.9f, 30}));
    EXPECT_FALSE(r.Contains({20, 60.1f}));
    EXPECT_EQ(r.centre(), Vector2(25, 40));
}

}  // namespace
