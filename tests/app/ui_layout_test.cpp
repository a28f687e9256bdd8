#include <gtest/gtest.h>

#include "app/frontend/ui_layout.hpp"

using namespace app::frontend;
using engine::Vector2;

namespace {

TEST(UiLayout, ElementsSitAtTheirAnchorsMovedByScaledOffsets) {
    // Reference 1000 × 2000 on a 2000 × 500 window: ratios 2 and 0.25, mean 0.707..., but the
    // short sides, 500 of 1000, hold it to 0.5.
    const Vector2 reference{1000, 2000}, screen{2000, 500};
    const float s = UiScale(reference, screen);
    EXPECT_NEAR(s, 0.5f, 1e-6f);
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

// A 1280 × 720 layout: desktop windows keep the mean of the ratios; a phone, upright or on its
// side, scales with its short side so the panels fit its narrow width.
TEST(UiLayout, TheScaleFollowsTheShortSideWhereTheMeanWouldOverflowIt) {
    const Vector2 reference{1280, 720};
    struct Case {
        const char* label;
        Vector2 screen;
        float scale;
    } cases[] = {
        {"the reference window", {1280, 720}, 1.0f},
        {"full HD", {1920, 1080}, 1.5f},
        {"a taller desktop window keeps the mean", {1280, 900}, 1.1180340f},
        {"phone upright", {390, 844}, 390.0f / 720},
        {"phone on its side", {844, 390}, 390.0f / 720},
        {"ultra-wide", {2560, 1080}, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(UiScale(reference, c.screen), c.scale, 1e-5f);
    }
    // A 640-wide band still fits the upright phone's 390 units.
    EXPECT_LT(PlaceUiElement({0.5f, 1}, {0, -36}, {640, 52}, reference, {390, 844}).width, 390.0f);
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
