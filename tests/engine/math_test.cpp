#include <gtest/gtest.h>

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
    const Case cases[] = {
        {2.5f, 2, "3"}, {3.5f, 4, "4"}, {-2.5f, -2, "-3"}, {0.4f, 0, "0"}, {1234.6f, 1235, "1235"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToEvenInt(c.value), c.even) << c.value;
        EXPECT_EQ(Mathf::FormatZero(c.value), c.zero) << c.value;
    }
}

TEST(Mathf, LerpClampsUnlessUnclamped) {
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
    ExpectNear(a * Vector3{1, 2, 3}, b * Vector3{1, 2, 3});
}

TEST(Quaternion, MultiplyComposesRotations) {
    const Quaternion q = Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 90, 0);
    ExpectNear(q * Vector3::forward(), Vector3::back());
    ExpectNear(Quaternion::Euler(0, 90, 0).Inverse() * Vector3::right(), Vector3::forward());
}
