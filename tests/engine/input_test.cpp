/*
 * Checks that injected key events wait for the next Engine::Step, that a key counts as newly down
 * for one frame, and that key names map to codes.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"

using namespace engine;

TEST(Input, KeysGoDownOnTheFrameAfterTheyAreInjected) {
    Engine engine;
    Input::PressKey(KeyCode::M);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::M));
    engine.Step(0.1f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::M));
    engine.Step(0.1f);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::M));
    EXPECT_TRUE(Input::GetKey(KeyCode::M));

    Input::TapKey(KeyCode::U);
    // Two taps before one step merge into a single press, released one frame later.
    Input::TapKey(KeyCode::U);
    engine.Step(0.1f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::U));
    engine.Step(0.1f);
    EXPECT_FALSE(Input::GetKey(KeyCode::U));
    Input::TapKey(KeyCode::U);
    engine.Step(0.1f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::U));
    EXPECT_EQ(Input::FromName("u"), KeyCode::U);
    EXPECT_EQ(Input::FromName("7"), KeyCode::Alpha7);
    EXPECT_EQ(Input::FromName("F13"), KeyCode::None);
}
