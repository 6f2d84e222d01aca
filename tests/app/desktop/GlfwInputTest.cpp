// The window's input back end, driven through its handlers (the machines that run the tests have
// no display server to open a window on).
#include "engine/input/glfw/GlfwInput.h"

#include "engine/input/InputSystem.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

using engine::KeyCode;
using engine::TouchPhase;

namespace {

// Calls the back end's handlers directly, with a null window. What they report shows in the input
// system after the next BeginFrame, so the tests alternate the two. The input system is declared
// first because the back end is built on it, and so it is also destroyed last.
class GlfwInputTest : public ::testing::Test {
protected:
    engine::InputSystem input;
    engine::GlfwInput glfw{input, nullptr};
};

TEST_F(GlfwInputTest, TheLeftButtonIsTheFirstFingerFromPressToRelease) {
    glfw.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, {10, 20});
    input.BeginFrame();
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].fingerId, 0);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.Touches()[0].position, glm::vec2(10, 20));
    EXPECT_TRUE(input.MouseButtonDown(engine::MouseButton::LEFT));

    glfw.OnCursor({30, 25});
    input.BeginFrame();
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
    // The move from (10, 20) to (30, 25) since the last frame.
    EXPECT_EQ(input.Touches()[0].deltaPosition, glm::vec2(20, 5));

    glfw.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, {30, 25});
    input.BeginFrame();
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
    // The ended touch is reported for one frame; the next one drops it.
    input.BeginFrame();
    EXPECT_TRUE(input.Touches().empty());

    // Moving with no button held moves the mouse only.
    glfw.OnCursor({50, 60});
    input.BeginFrame();
    EXPECT_TRUE(input.Touches().empty());
    EXPECT_EQ(input.MousePosition(), glm::vec2(50, 60));
}

TEST_F(GlfwInputTest, OtherButtonsAreNoTouchAndLosingFocusCancelsWhatIsHeld) {
    glfw.OnMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, {5, 5});
    input.BeginFrame();
    EXPECT_TRUE(input.Touches().empty());
    EXPECT_TRUE(input.MouseButton(engine::MouseButton::RIGHT));

    glfw.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, {5, 5});
    glfw.OnKey(GLFW_KEY_W, GLFW_PRESS);
    // Gives the press a frame of its own, so the cancel below ends a touch that had already begun.
    input.BeginFrame();
    glfw.OnFocusLost();
    input.BeginFrame();
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Canceled);
    // Covers the right button and W as well as the finger: none of them got a release event.
    EXPECT_FALSE(input.AnythingHeld());
}

TEST_F(GlfwInputTest, TheGamesShortcutKeysArriveAsTheirKeysOnceAPress) {
    // Pairs of a GLFW key and the key the game should see. Each row is checked through the plain
    // mapping and then through a whole press, hold and release.
    const struct {
        int glfwKey;
        KeyCode key;
    } cases[] = {
        {GLFW_KEY_1, KeyCode::Alpha1},
        {GLFW_KEY_2, KeyCode::Alpha2},
        {GLFW_KEY_3, KeyCode::Alpha3},
        {GLFW_KEY_I, KeyCode::I},
        {GLFW_KEY_O, KeyCode::O},
        {GLFW_KEY_W, KeyCode::W},
        {GLFW_KEY_A, KeyCode::A},
        {GLFW_KEY_S, KeyCode::S},
        {GLFW_KEY_D, KeyCode::D},
        {GLFW_KEY_UP, KeyCode::UpArrow},
        {GLFW_KEY_DOWN, KeyCode::DownArrow},
        {GLFW_KEY_LEFT, KeyCode::LeftArrow},
        {GLFW_KEY_RIGHT, KeyCode::RightArrow},
        {GLFW_KEY_F1, KeyCode::F1},
    };
    for (const auto& c : cases) {
        // Names the failing row by its key's number.
        SCOPED_TRACE(static_cast<int>(c.key));
        EXPECT_EQ(engine::KeyFromGlfw(c.glfwKey), c.key);
        glfw.OnKey(c.glfwKey, GLFW_PRESS);
        input.BeginFrame();
        EXPECT_TRUE(input.KeyDown(c.key));
        glfw.OnKey(c.glfwKey, GLFW_REPEAT); // held: no second press
        input.BeginFrame();
        EXPECT_TRUE(input.Key(c.key));
        EXPECT_FALSE(input.KeyDown(c.key));
        // Lets the key go before the next row, so rows do not overlap.
        glfw.OnKey(c.glfwKey, GLFW_RELEASE);
        input.BeginFrame();
        EXPECT_TRUE(input.KeyUp(c.key));
    }
    // A real GLFW key with no counterpart here maps to None.
    EXPECT_EQ(engine::KeyFromGlfw(GLFW_KEY_F13), KeyCode::None);
}

TEST(WindowToScreenTest, TheCursorBecomesFramebufferPixelsCountedFromTheBottom) {
    // A dense screen: the framebuffer has twice the window's coordinates.
    EXPECT_EQ(engine::WindowToScreen({0, 0}, {540, 960}, {1080, 1920}), glm::vec2(0, 1920));
    // Scaled by two and flipped: x is 270 * 2 = 540, and the window's bottom edge, y = 960,
    // becomes 0.
    EXPECT_EQ(engine::WindowToScreen({270, 960}, {540, 960}, {1080, 1920}), glm::vec2(540, 0));
    // With equal sizes only the flip remains: 960 - 100 = 860.
    EXPECT_EQ(engine::WindowToScreen({10, 100}, {540, 960}, {540, 960}), glm::vec2(10, 860));
    // A window of zero size leaves no scale to divide by, so the result is the origin.
    EXPECT_EQ(engine::WindowToScreen({10, 100}, {0, 0}, {540, 960}), glm::vec2(0, 0)); // minimised
}

} // namespace
