/*
 * Checks Animator as a store of named parameters that scripts write and read back. Writing creates
 * a parameter, reading an unknown one gives the default, and each write is counted while changes
 * of value also enter a bounded history. Triggers stay set until they are consumed or reset.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/media/animator.hpp"

using namespace engine;

namespace {

struct AnimatorTest : ::testing::Test {
    Engine engine;
    Animator& animator = GameObject::Create("player").AddComponent<Animator>();
};

TEST_F(AnimatorTest, BoolsReadBackPerNameAndUnknownNamesReadFalse) {
    EXPECT_FALSE(animator.GetBool("Walk"));
    EXPECT_FALSE(animator.HasParameter("Walk"));
    animator.SetBool("Walk", true);
    // Writing false still creates the parameter. GetBool cannot tell this from an unknown name,
    // but HasParameter can.
    animator.SetBool("Swipe Dirt", false);
    EXPECT_TRUE(animator.GetBool("Walk"));
    EXPECT_FALSE(animator.GetBool("Swipe Dirt"));
    EXPECT_TRUE(animator.HasParameter("Swipe Dirt"));
    // Names are exact: case and blanks matter.
    EXPECT_FALSE(animator.GetBool("walk"));
    EXPECT_FALSE(animator.GetBool("SwipeDirt"));
    animator.SetBool("Walk", false);
    EXPECT_FALSE(animator.GetBool("Walk"));
}

TEST_F(AnimatorTest, CountsEveryWriteButOnlyRecordsChanges) {
    animator.SetBool("Shovel", true);
    animator.SetBool("Shovel", true);
    animator.SetBool("Shovel", false);
    animator.SetBool("Walk", false);  // a new parameter written with its default is no change
    EXPECT_EQ(animator.setCount(), 4);
    EXPECT_EQ(animator.changeCount(), 2);
    ASSERT_EQ(animator.changes().size(), 2u);
    EXPECT_EQ(animator.changes()[0].name, "Shovel");
    EXPECT_EQ(animator.changes()[0].value, 1.0);
    EXPECT_EQ(animator.changes()[1].value, 0.0);
}

TEST_F(AnimatorTest, HistoryStaysBoundedWhenAFlagTogglesEveryFrame) {
    // Starts with true at i = 0, so each write is a change. The counter reaches 1000 although the
    // history keeps just its latest kHistoryLimit entries.
    for (int i = 0; i < 1000; ++i) animator.SetBool("Walk", i % 2 == 0);
    EXPECT_EQ(animator.changeCount(), 1000);
    EXPECT_EQ(animator.changes().size(), Animator::kHistoryLimit);
    EXPECT_EQ(animator.changes().back().value, 0.0);  // the last write, i = 999
}

TEST_F(AnimatorTest, FloatsIntegersAndTriggers) {
    animator.SetFloat("Speed", 2.5f);
    // This is 2^24 + 1, which a float would round to 16777216, so integers must not pass through
    // one.
    animator.SetInteger("Combo", 16777217);  // not representable as a float
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.5f);
    EXPECT_EQ(animator.GetInteger("Combo"), 16777217);

    EXPECT_FALSE(animator.GetTrigger("Jump"));
    animator.SetTrigger("Jump");
    EXPECT_TRUE(animator.GetTrigger("Jump"));
    // Consuming reads and clears in one call, whereas GetTrigger above left the trigger set.
    EXPECT_TRUE(animator.ConsumeTrigger("Jump"));
    EXPECT_FALSE(animator.ConsumeTrigger("Jump"));
    animator.SetTrigger("Jump");
    animator.ResetTrigger("Jump");
    EXPECT_FALSE(animator.GetTrigger("Jump"));
}

}  // namespace
