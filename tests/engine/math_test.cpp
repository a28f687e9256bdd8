/*
 * Pins down the numeric rules of the engine's math types: rounding and saturation at the int
 * limits, interpolation, vector lengths, and the order in which Euler angles are applied. Expected
 * values are worked out by hand, and rotations are checked by turning known directions, within a
 * small tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/mathf.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

using namespace engine;

TEST(Mathf, RoundToEvenAndZeroFormat) {
    struct Case {
        float value;
        int even;
        const char* zero;
    };
    // The two functions differ on halves: 2.5 rounds to the even 2 but is formatted as 3, away
    // from zero, and -2.5 likewise gives -2 and -3.
    const Case cases[] = {
        {2.5f, 2, "3"}, {3.5f, 4, "4"}, {-2.5f, -2, "-3"}, {0.4f, 0, "0"}, {1234.6f, 1235, "1235"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToEvenInt(c.value), c.even) << c.value;
        EXPECT_EQ(Mathf::FormatZero(c.value), c.zero) << c.value;
    }
}

TEST(Mathf, IntConversionsAndSumsStopAtTheLimits) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        double value;
        int clamped;
    };
    // Values beyond the range stop at the nearer limit, NaN becomes 0, and fractions are cut
    // toward zero, so -7.9 gives -7.
    const Case cases[] = {
        {1e30, kMax},      {-1e30, kMin},        {std::numeric_limits<double>::infinity(), kMax},
        {std::nan(""), 0}, {2147483647.0, kMax}, {-7.9, -7}};
    for (const auto& c : cases) EXPECT_EQ(Mathf::ClampToInt(c.value), c.clamped) << c.value;
    EXPECT_EQ(Mathf::RoundToEvenInt(3e9f), kMax);
    EXPECT_EQ(Mathf::RoundToEvenInt(-std::numeric_limits<float>::infinity()), kMin);
    EXPECT_EQ(Mathf::SaturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(Mathf::SaturatingAdd(kMin, -1), kMin);
    EXPECT_EQ(Mathf::SaturatingAdd(kMax, kMin), -1);
    EXPECT_EQ(Mathf::SaturatingSub(kMin, 1), kMin);
    // The exact result is 2147483648, one more than an int can hold, so it stops at kMax; negating
    // kMin by multiplication below meets the same limit.
    EXPECT_EQ(Mathf::SaturatingSub(0, kMin), kMax);
    EXPECT_EQ(Mathf::SaturatingMul(kMax, 2), kMax);
    EXPECT_EQ(Mathf::SaturatingMul(kMin, -1), kMax);
    EXPECT_EQ(Mathf::SaturatingMul(-3, 7), -21);
}

TEST(Mathf, LerpClampsUnlessUnclamped) {
    // The factor 1.5 is cut to 1 here and gives the end value 10; unclamped it gives 0 + 10 * 1.5
    // = 15.
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
    EXPECT_FLOAT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 0.5f).z, 3);
}

TEST(Vector3, LengthsAndDistance) {
    const Vector3 v{3, 4, 0};
    EXPECT_FLOAT_EQ(v.sqrMagnitude(), 25);
    EXPECT_FLOAT_EQ(v.magnitude(), 5);
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 1, 3}), 2);
}

static void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Quaternion, EulerRotatesZThenXThenY) {
    // 90 about y turns forward into right.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    // z first: up rolls to left, then y turns left into forward.
    ExpectNear(Quaternion::Euler(0, 90, 90) * Vector3::up(), Quaternion::Euler(0, 90, 0) * Vector3::left());
    // x then y: forward pitches down, yaw does not move straight down.
    ExpectNear(Quaternion::Euler(90, 45, 0) * Vector3::forward(), Vector3::down());
    // Radians form agrees with degrees.
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b =
        Quaternion::EulerRadians({10 * Mathf::Deg2Rad, 20 * Mathf::Deg2Rad, 30 * Mathf::Deg2Rad});
    // Compares rotated vectors and not components, because q and -q are the same rotation. The
    // vector lies on no axis, so a wrong angle about any of them would show.
    ExpectNear(a * Vector3{1, 2, 3}, b * Vector3{1, 2, 3});
}

TEST(Quaternion, MultiplyComposesRotations) {
    const Quaternion q = Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 90, 0);
    ExpectNear(q * Vector3::forward(), Vector3::back());
    ExpectNear(Quaternion::Euler(0, 90, 0).Inverse() * Vector3::right(), Vector3::forward());
}
