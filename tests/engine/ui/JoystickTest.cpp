/*
 * Drives a Joystick through EventSystem touches and checks the direction it reports, its handle's
 * position and whether it is held. The fixture builds the event system, the canvas, the stick and
 * its knob once per test. The tests then feed a pointer's phases in order, Began before Moved
 * before Ended or Canceled, and read the joystick after each one. A touch is given as an offset
 * from the stick's centre, so expected directions can be read straight off the offsets.
 */
#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A 300 x 300 joystick at the centre of the canvas with a 100-unit handle range, driven through
// the event system as real touches would drive it.
class JoystickControl : public ::testing::Test {
protected:
    JoystickControl() {
        system = &CreateUIObject("EventSystem").AddComponent<EventSystem>();
        Canvas& canvas = uitest::MakeCanvas("Canvas");
        Image& background = uitest::MakeImage("Joystick", canvas.GetTransform(), {300, 300});
        joystick = &background.GetGameObject().AddComponent<Joystick>();
        Image& knob = uitest::MakeImage("Knob", background.GetTransform(), {80, 80});
        joystick->Handle = knob.GetGameObject().GetComponent<RectTransform>();
        joystick->HandleRange = 100;
    }
    // Offsets are in screen pixels. They equal canvas units only while the scale is 1; at half
    // size 25 pixels count as 50 units.
    void Touch(int id, PointerPhase phase, glm::vec2 offset) {
        system->Feed({.id = id, .phase = phase, .position = centre + offset});
    }
    void ExpectDirection(glm::vec2 expected, const std::string& what) {
        EXPECT_NEAR(joystick->Horizontal(), expected.x, 1e-4f) << what;
        EXPECT_NEAR(joystick->Vertical(), expected.y, 1e-4f) << what;
    }

    // Members are built before the constructor body runs, so the engine already exists when the
    // fixture creates its first object.
    Engine engine;
    EventSystem* system = nullptr;
    Joystick* joystick = nullptr;
    glm::vec2 centre{540, 960};
};

TEST_F(JoystickControl, DirectionIsTheOffsetOverTheRangeLimitedToLengthOne) {
    struct Case {
        glm::vec2 offset;
        glm::vec2 direction;
    };
    // Beyond the range the vector is shortened as a whole: {300, 400} over 100 is {3, 4} with
    // length 5, giving {0.6, 0.8}. Clamping each axis would give {1, 1} instead.
    const Case cases[] = {
        {{0, 0}, {0, 0}},
        {{50, 0}, {0.5f, 0}},
        {{0, -100}, {0, -1}},
        {{-30, -40}, {-0.3f, -0.4f}},
        {{300, 400}, {0.6f, 0.8f}},         // beyond the range: on the unit circle
        {{140, 140}, {0.70711f, 0.70711f}}, // each axis stays inside -1..1
        {{900, 0}, {1, 0}},                 // dragged far off the joystick
    };
    Touch(1, PointerPhase::Began, {0, 0});
    for (const Case& c : cases) {
        // Each move is measured from the stick's centre, not from the previous move, so the cases
        // do not build on one another.
        Touch(1, PointerPhase::Moved, c.offset);
        const std::string what = std::to_string(c.offset.x) + "," + std::to_string(c.offset.y);
        ExpectDirection(c.direction, what);
        EXPECT_NEAR(joystick->Handle->AnchoredPosition.x, c.direction.x * 100, 1e-2f) << what;
        EXPECT_NEAR(joystick->Handle->AnchoredPosition.y, c.direction.y * 100, 1e-2f) << what;
    }
    Touch(1, PointerPhase::Ended, {900, 0});
    ExpectDirection({0, 0}, "released");
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(joystick->Handle->AnchoredPosition, glm::vec2(0.0f));
}

TEST_F(JoystickControl, TheRangeIsInCanvasUnitsOnEveryScreen) {
    uitest::ScreenSize half(540, 960);
    // Touch adds this centre, so it has to follow the smaller screen.
    centre = {270, 480};
    Touch(1, PointerPhase::Began, {25, 0}); // 25 pixels = 50 canvas units
    ExpectDirection({0.5f, 0}, "half screen");
    Touch(1, PointerPhase::Canceled, {25, 0});
    ExpectDirection({0, 0}, "canceled");
}

TEST_F(JoystickControl, DeadZoneAndAxesShapeTheDirection) {
    joystick->DeadZone = 0.2f;
    Touch(1, PointerPhase::Began, {10, 10});
    // {10, 10} has length 0.14, below 0.2.
    ExpectDirection({0, 0}, "inside the dead zone");
    Touch(1, PointerPhase::Moved, {30, 0});
    // Past the dead zone the value is not rescaled: 0.3 stays 0.3.
    ExpectDirection({0.3f, 0}, "outside it");
    joystick->Axes = JoystickAxes::Horizontal;
    Touch(1, PointerPhase::Moved, {30, 40});
    ExpectDirection({0.3f, 0}, "horizontal only");
    joystick->Axes = JoystickAxes::Vertical;
    Touch(1, PointerPhase::Moved, {30, 40});
    ExpectDirection({0, 0.4f}, "vertical only");
}

TEST_F(JoystickControl, FollowsOnePointerAndRestsAfterAReset) {
    Touch(1, PointerPhase::Began, {50, 0});
    Touch(2, PointerPhase::Began, {0, 50}); // a second finger on the stick is ignored
    Touch(2, PointerPhase::Moved, {0, 80});
    ExpectDirection({0.5f, 0}, "first finger");
    // Lifting the ignored finger must not release the first one.
    Touch(2, PointerPhase::Ended, {0, 80});
    EXPECT_TRUE(joystick->IsHeld());

    // Reset with the finger still down: at rest, and that finger's drags no longer steer.
    joystick->ResetPointerEvents();
    joystick->Release();
    ExpectDirection({0, 0}, "reset");
    EXPECT_EQ(joystick->Handle->AnchoredPosition, glm::vec2(0.0f));
    Touch(1, PointerPhase::Moved, {90, 0});
    ExpectDirection({0, 0}, "old finger after the reset");
    Touch(1, PointerPhase::Ended, {90, 0});
    Touch(3, PointerPhase::Began, {-70, 0}); // a new press steers again
    ExpectDirection({-0.7f, 0}, "new finger");
    joystick->GetGameObject().SetActive(false); // switched off: at rest
    ExpectDirection({0, 0}, "switched off");
    EXPECT_FALSE(joystick->IsHeld());
}

} // namespace
