/*
 * Feeds touch and mouse events through SDL's real queue and checks how they steer the on-screen
 * stick. Tests push events, then Pump polls them, maps each to a pointer event, records it in seen
 * and passes it to the router, which drives the stick. The checks therefore read seen for the
 * mapping and the stick or router for the effect. Nothing reaches the stick until Pump is called.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/frontend/joystick_input.hpp"
#include "app/frontend/pointer_input.hpp"
#include "app/frontend/sdl_pointer.hpp"

using namespace app::frontend;
using engine::Vector2;

namespace {

// SDL's event queue without a window: the events a touch screen sends, read back as the
// window's loop reads them.
class SdlEvents : public ::testing::Test {
protected:
    // Only the event subsystem is started, so no display is needed, and quitting after each test
    // drops events left in the queue.
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }

    // x and y are fractions of the window, as SDL reports touches: 0.5 across a width of 390 is
    // 195 units.
    static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Mouse positions are already in window units, unlike a finger's. The value of which separates
    // a real mouse from the one SDL derives from touches.
    static void PushMouseButton(Uint32 type, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    // Every queued event through the window's mapping into the stick.
    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            const std::optional<PointerEvent> p = PointerEventFrom(e, kWindow);
            // Events the mapping turns away never reach seen, so the size of seen tells how many
            // were accepted.
            if (!p) continue;
            seen.push_back(*p);
            switch (p->kind) {
                case PointerEvent::Kind::Down:
                    // The callback stands for a panel covering everything left of x = 100; a press
                    // there must not take the stick.
                    router.Down(*p, kWindow, [](Vector2 at) { return at.x < 100; });
                    break;
                case PointerEvent::Kind::Move:
                    router.Move(*p);
                    break;
                case PointerEvent::Kind::Up:
                    router.Up(*p);
                    break;
            }
        }
    }

    // A phone held upright: the stick travels 0.12 × 390 = 46.8 units.
    static constexpr Vector2 kWindow{390, 844};
    // The router is constructed from the stick, so the stick must be declared before it.
    JoystickInput stick;
    PointerRouter router{stick};
    std::vector<PointerEvent> seen;
};

TEST_F(SdlEvents, AFingerDragDrivesTheStickInWindowUnits) {
    PushFinger(SDL_FINGERDOWN, 3, 0.5f, 0.8f);
    // 46.8 / 390 is 0.12 of the width, so the finger goes from x = 195 to 241.8, exactly the full
    // travel.
    PushFinger(SDL_FINGERMOTION, 3, 0.5f + 46.8f / 390, 0.8f);
    Pump();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].pointer.finger);
    EXPECT_EQ(seen[0].pointer.id, 3);
    EXPECT_NEAR(seen[0].point.x, 195, 1e-3f);
    EXPECT_NEAR(seen[0].point.y, 675.2f, 1e-3f);
    EXPECT_NEAR(stick.direction().x, 1, 1e-4f);
    EXPECT_NEAR(stick.direction().y, 0, 1e-4f);

    // Upwards on the glass is forward for the game.
    PushFinger(SDL_FINGERMOTION, 3, 0.5f, 0.8f - 46.8f / 844);
    Pump();
    // Screen y shrinks upwards: the finger went from 675.2 to 628.4 and back to its starting x, so
    // the stick reads +1 in y.
    EXPECT_NEAR(stick.direction().x, 0, 1e-4f);
    EXPECT_NEAR(stick.direction().y, 1, 1e-4f);

    PushFinger(SDL_FINGERUP, 3, 0.5f, 0.7f);
    Pump();
    EXPECT_FALSE(stick.dragging());
    EXPECT_EQ(stick.direction(), Vector2::zero());
}

TEST_F(SdlEvents, TheMouseSdlMakesUpFromATouchIsNotASecondPointer) {
    // The mouse events surround the finger's, as they would for a single touch. Four events are
    // pushed and only the finger's two may be seen.
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 195, 700);
    PushFinger(SDL_FINGERDOWN, 4, 0.5f, 700.0f / 844);
    PushFinger(SDL_FINGERMOTION, 4, 0.4f, 700.0f / 844);
    PushMouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 156, 700);
    Pump();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].pointer.finger && seen[1].pointer.finger);
    EXPECT_TRUE(stick.dragging());  // the made-up mouse's release did not end the finger's drag
    // The finger moved 0.1 × 390 = 39 units left out of 46.8, about 0.83 of the travel, so -0.5
    // leaves room.
    EXPECT_LT(stick.direction().x, -0.5f);
}

TEST_F(SdlEvents, AFingerOnAPanelLeavesTheStickToTheNextFinger) {
    PushFinger(SDL_FINGERDOWN, 1, 50.0f / 390, 0.9f);  // on the panel
    // 0.6 × 390 = 234 lies outside the panel, so this finger may take the stick although another
    // one is already down.
    PushFinger(SDL_FINGERDOWN, 2, 0.6f, 0.9f);
    PushFinger(SDL_FINGERMOTION, 1, 0.9f, 0.9f);  // the panel's finger slides: nothing moves
    PushFinger(SDL_FINGERMOTION, 2, 0.6f, 0.9f + 46.8f / 844);
    Pump();
    // The owner is optional, so it must be known to exist before its id is read.
    ASSERT_TRUE(router.stickOwner());
    EXPECT_EQ(router.stickOwner()->id, 2);
    EXPECT_NEAR(stick.direction().x, 0, 1e-4f);
    EXPECT_NEAR(stick.direction().y, -1, 1e-4f);
}

TEST_F(SdlEvents, TheRealMouseStillSteers) {
    // The drag from y = 700 to 750 is 50 units, more than the 46.8 of travel, so the direction is
    // held at -1.
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 0, 200, 700);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = 0;
    motion.motion.x = 200;
    motion.motion.y = 750;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    Pump();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].pointer.finger);
    EXPECT_NEAR(stick.direction().y, -1, 1e-4f);
}

}  // namespace
