// Helper's UI hit tests and screen-space conversions.
#include "game/utilities/HelperUI.h"

#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

namespace Helper = Corvane::Utilities::Helper;

// Shared layout for the hit tests. Offsets count from the screen centre (540, 960), so the
// joystick covers x 90 to 390 and y 810 to 1110, and the button x 690 to 990. Members are
// destroyed in reverse order, so the input system must stay declared above the engine and the
// script that refer to it, and the screen size above everything that depends on it.
class HelperUITest : public ::testing::Test {
protected:
    HelperUITest() {
        engine.AddSystem(input);
        engine::Canvas& canvas = uitest::MakeCanvas("Canvas");
        // The joystick (left) with its knob sticking out above it; a button (right) under a
        // decoration image that carries no button.
        joystick = &uitest::MakeImage("Joystick", canvas.GetTransform(), {300, 300}, {-300, 0});
        knob = &uitest::MakeImage("Knob", joystick->GetTransform(), {100, 100}, {0, 180});
        other = &uitest::MakeImage("Button", canvas.GetTransform(), {300, 300}, {300, 0});
        button = &other->GetGameObject().AddComponent<engine::Button>();
        // Added after the button, so it lies on top of it and covers only x 790 to 890.
        uitest::MakeImage("Decoration", canvas.GetTransform(), {100, 100}, {300, 0});
    }
    // Holds a finger down somewhere, so the tests see a touch on the screen.
    void HoldFinger() {
        // The finger is placed outside all the elements. The helpers get the position to test as
        // an argument, so only the fact that a touch exists matters here.
        script.Press(0, {1, 1});
        engine.Run(1);
    }

    uitest::ScreenSize screen{1080, 1920};
    engine::InputSystem input;
    engine::Engine engine;
    engine::ScriptedInput script{input};
    engine::Image* joystick = nullptr;
    engine::Image* knob = nullptr;
    engine::Image* other = nullptr;
    engine::Button* button = nullptr;
    const glm::vec2 onJoystick{240, 960};
    // The knob reaches from y 1090 to 1190, so this point is above the joystick's own top edge at
    // 1110 and hits the knob alone.
    const glm::vec2 onKnob{240, 1140};
    const glm::vec2 onButtonEdge{940, 960}; // the button only
    const glm::vec2 onDecoration{840, 960}; // the decoration above the button
    const glm::vec2 nowhere{540, 100};
};

TEST_F(HelperUITest, NothingIsTouchedWhileNoFingerIsDown) {
    // The same position counts as a hit in the next test, so only the missing finger makes these
    // calls fail.
    EXPECT_FALSE(Helper::IsTouchingUIElement(onButtonEdge));
    EXPECT_FALSE(Helper::IsTouchingUIElement(&other->GetGameObject(), onButtonEdge));
    EXPECT_EQ(Helper::TopUIButtonUnderPointer(onButtonEdge), nullptr);
}

TEST_F(HelperUITest, TheAllowedObjectAndItsDescendantsDoNotCountAsTouchingTheUI) {
    HoldFinger();
    const engine::GameObject* stick = &joystick->GetGameObject();
    struct Case {
        glm::vec2 pos;
        bool anything;
        bool besidesJoystick;
        bool onJoystick;
    };
    // The argument order changes the question. With the position first, the object is an exception
    // and the call asks whether anything else is hit; with the object first, it asks whether that
    // object or a descendant is hit. On the knob the joystick therefore gives false in one form
    // and true in the other.
    const Case cases[] = {{onJoystick, true, false, true},
                          {onKnob, true, false, true},
                          {onButtonEdge, true, true, false},
                          {nowhere, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << "," << c.pos.y);
        EXPECT_EQ(Helper::IsTouchingUIElement(c.pos), c.anything);
        EXPECT_EQ(Helper::IsTouchingUIElement(c.pos, stick), c.besidesJoystick);
        EXPECT_EQ(Helper::IsTouchingUIElement(stick, c.pos), c.onJoystick);
    }
    EXPECT_FALSE(
        Helper::IsTouchingUIElement(&knob->GetGameObject(), onJoystick)); // a parent is no descendant
}

TEST_F(HelperUITest, TheTopButtonIsFoundBelowElementsWithoutOne) {
    HoldFinger();
    // The decoration is hit first but has no button, so the search has to go on to the element
    // beneath it.
    EXPECT_EQ(Helper::TopUIButtonUnderPointer(onDecoration), button);
    EXPECT_EQ(Helper::TopUIButtonUnderPointer(onButtonEdge), button);
    // The joystick is a UI element here, yet without a button anywhere under the point the result
    // is null.
    EXPECT_EQ(Helper::TopUIButtonUnderPointer(onJoystick), nullptr);
    EXPECT_EQ(Helper::TopUIButtonUnderPointer(nowhere), nullptr);
}

TEST_F(HelperUITest, ScreenSpaceTakesThePivotAsTheBottomRightCorner) {
    engine::Canvas& canvas = uitest::MakeCanvas("Scaled");
    engine::RectTransform& rect = uitest::MakeElement("Region", canvas.GetTransform(),
                                                      {.anchorMin = {0, 0},
                                                       .anchorMax = {0, 0},
                                                       .pivot = {0, 0},
                                                       .position = {100, 200},
                                                       .size = {300, 50}});
    // The unequal scales show that each side uses its own factor: 300 * 2 = 600 wide and 50 * 3 =
    // 150 high.
    rect.GetTransform().SetLocalScale({2, 3, 1});
    // The canvas of a 1080 x 1920 screen has a scale factor of 1: the pivot sits at (100, 200).
    const engine::Rect r = Helper::RectTransformToScreenSpace(rect);
    EXPECT_FLOAT_EQ(r.width, 600.0f);
    EXPECT_FLOAT_EQ(r.height, 150.0f);
    // The rectangle extends to the left of the pivot, so x is -500, while y stays at the pivot's
    // height.
    EXPECT_FLOAT_EQ(r.x, 100.0f - 600.0f);
    EXPECT_FLOAT_EQ(r.y, 200.0f);

    canvas.GetTransform().SetLocalScale({2, 5, 1});
    // Both coordinates are divided by the canvas's x scale, giving 300 / 2 and 90 / 2. The y scale
    // of 5 has no part in it; it would give 18.
    EXPECT_EQ(Helper::GetScaledUIPosFromScreenPos(canvas, {300, 90}), glm::vec2(150, 45));
}

} // namespace
