/*
 * Drives the engine's input through whole frames and compares what the static Input queries report
 * after each one. The fixture registers an InputSystem with an Engine; events reach it from a
 * ScriptedInput, which can place them some frames ahead, or straight through the system's own
 * Queue calls. Queued events show up in Input once Frame() ticks the engine, so the tests queue
 * first, tick, then read. The last test runs with no system registered and expects empty answers.
 */
#include "engine/input/Input.h"
#include "engine/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::Input;
using engine::KeyCode;
using engine::Touch;
using engine::TouchPhase;
namespace MouseButton = engine::MouseButton;

namespace {

// "finger:phase@x,y" for each touch of the frame, in order.
std::vector<std::string> Touches() {
    std::vector<std::string> out;
    for (const Touch& t : Input::Touches()) {
        // Indexed by the numeric value of the phase, so the order here has to match the values of
        // TouchPhase.
        static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        // The casts cut off fractions, so positions compared through these strings are checked to
        // whole units only.
        out.push_back(std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)] + "@" +
                      std::to_string(int(t.position.x)) + "," + std::to_string(int(t.position.y)));
    }
    return out;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { engine.AddSystem(input); }
    // Unregisters input while it is still alive: as a later member it is destroyed before the
    // engine.
    void TearDown() override { engine.RemoveSystem(input); }
    void Frame() { engine.Tick(1.0 / 60.0); }

    engine::Engine engine;
    engine::InputSystem input;
    engine::ScriptedInput script{input};
};

TEST_F(InputTest, TouchesGoThroughTheirPhasesOneFrameAtATimeInTheOrderTheyBegan) {
    // The last argument counts frames from the next tick, and 0 when left out. Finger 3 therefore
    // lives in frames 0 to 3 and finger 7 in frames 1 to 4.
    script.Press(3, {100, 200});
    script.Press(7, {500, 600}, 1);
    script.Move(3, {110, 230}, 2);
    script.Release(3, {120, 240}, 3);
    script.Cancel(7, 4);
    std::vector<std::vector<std::string>> frames;
    // The last event falls in frame 4; the sixth tick shows that a finished touch leaves the list
    // one frame after it was reported.
    for (int i = 0; i < 6; ++i) {
        Frame();
        frames.push_back(Touches());
    }
    using ::testing::ElementsAre;
    EXPECT_THAT(frames[0], ElementsAre("3:Began@100,200"));
    EXPECT_THAT(frames[1], ElementsAre("3:Stationary@100,200", "7:Began@500,600"));
    EXPECT_THAT(frames[2], ElementsAre("3:Moved@110,230", "7:Stationary@500,600"));
    EXPECT_THAT(frames[3], ElementsAre("3:Ended@120,240", "7:Stationary@500,600"));
    EXPECT_THAT(frames[4], ElementsAre("7:Canceled@500,600"));
    EXPECT_THAT(frames[5], ::testing::IsEmpty());
}

TEST_F(InputTest, AMoveReportsItsDeltaAndABeganTouchStaysBeganWhenItAlsoMoves) {
    script.Press(0, {10, 10});
    script.Move(0, {15, 12}); // same frame as the press
    script.Move(0, {25, 30}, 1);
    script.Move(0, {30, 40}, 1);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(15, 12));
    // The press and the move to (15, 12) share a frame: the newer position counts, but a touch
    // that has just begun has no earlier frame to measure a delta from.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Measured from (15, 12), where the previous frame left the touch, to (30, 40); the stop at
    // (25, 30) does not show.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(15, 28)) << "both moves of the frame";
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
}

TEST_F(InputTest, ATapShorterThanAFrameIsHeldForOneFrameAndEndsInTheNext) {
    // Both events arrive before one frame; the release waits for the next frame.
    input.QueueTouchDown(1, {50, 60});
    input.QueueTouchUp(1, {50, 60});
    input.QueueMouseDown(MouseButton::LEFT, {50, 60});
    input.QueueMouseUp(MouseButton::LEFT, {50, 60});
    Frame();
    EXPECT_THAT(Touches(), ::testing::ElementsAre("1:Began@50,60"));
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::LEFT));
    EXPECT_FALSE(Input::GetMouseButtonUp(MouseButton::LEFT));
    Frame();
    EXPECT_THAT(Touches(), ::testing::ElementsAre("1:Ended@50,60"));
    EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::LEFT));
    // The releases held back by the first frame have left the queue as well, so none can fire
    // again later.
    EXPECT_EQ(input.QueuedCount(), 0u);
}

TEST_F(InputTest, KeysAndButtonsAreDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    // The key goes down in frame 0 and up three frames later, in frame 3. The click starts in
    // frame 1 and lets go in frame 2, so the two overlap without disturbing each other.
    script.KeyPress(KeyCode::W, 3);
    script.Click(MouseButton::RIGHT, {300, 400}, 1);
    struct Expect {
        bool keyDown, key, keyUp, buttonDown, button, buttonUp;
    };
    const std::vector<Expect> frames = {
        {true, true, false, false, false, false},  // W down
        {false, true, false, true, true, false},   // right button down
        {false, true, false, false, false, true},  // right button up
        {false, false, true, false, false, false}, // W up
        {false, false, false, false, false, false},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Frame();
        const Expect& e = frames[i];
        EXPECT_EQ(Input::GetKeyDown(KeyCode::W), e.keyDown) << "frame " << i;
        EXPECT_EQ(Input::GetKey(KeyCode::W), e.key) << "frame " << i;
        EXPECT_EQ(Input::GetKeyUp(KeyCode::W), e.keyUp) << "frame " << i;
        EXPECT_EQ(Input::GetMouseButtonDown(MouseButton::RIGHT), e.buttonDown) << "frame " << i;
        EXPECT_EQ(Input::GetMouseButton(MouseButton::RIGHT), e.button) << "frame " << i;
        EXPECT_EQ(Input::GetMouseButtonUp(MouseButton::RIGHT), e.buttonUp) << "frame " << i;
        EXPECT_FALSE(Input::GetKey(KeyCode::S));
    }
    // The pointer keeps the place of the click after the button is up.
    EXPECT_EQ(Input::MousePosition(), glm::vec2(300, 400));
}

TEST_F(InputTest, AnythingHeldCoversKeysButtonsAndTouchesButNotATouchThatJustEnded) {
    struct Case {
        const char* what;
        std::function<void()> press, release;
    };
    const std::vector<Case> cases = {
        {"key", [&] { script.KeyDown(KeyCode::Space); }, [&] { script.KeyUp(KeyCode::Space); }},
        {"button",
         [&] {
             script.MouseDown(MouseButton::LEFT, {1, 1});
         },
         [&] {
             script.MouseUp(MouseButton::LEFT, {1, 1});
         }},
        {"touch",
         [&] {
             script.Press(0, {1, 1});
         },
         [&] {
             script.Release(0, {1, 1});
         }},
    };
    // Each case must end released, because the next one starts by checking that nothing is held.
    for (const Case& c : cases) {
        Frame();
        EXPECT_FALSE(Input::AnythingHeld()) << c.what;
        c.press();
        Frame();
        EXPECT_TRUE(Input::AnythingHeld()) << c.what;
        Frame();
        EXPECT_TRUE(Input::AnythingHeld()) << c.what << " still held";
        c.release();
        Frame();
        // For the touch this is its Ended frame: it is still listed among the touches but no
        // longer counts as held.
        EXPECT_FALSE(Input::AnythingHeld()) << c.what << " released";
    }
    EXPECT_EQ(Input::AnyKey(), false);
}

TEST_F(InputTest, ADragSpreadsItsMoveEvenlyOverItsFrames) {
    // Starting at frame 1, the press takes frame 1, the four moves of 100 each take frames 2 to 5
    // and the release frame 6, which is the number returned.
    const int last = script.Drag(2, {100, 100}, {100, 500}, 4, 1);
    EXPECT_EQ(last, 6);
    std::vector<float> ys;
    std::vector<TouchPhase> phases;
    for (int i = 0; i <= last; ++i) {
        Frame();
        // Frame 0 comes before the delayed press and has no touch, so seven ticks leave six
        // entries.
        if (Input::TouchCount() > 0) {
            ys.push_back(Input::GetTouch(0).position.y);
            phases.push_back(Input::GetTouch(0).phase);
        }
    }
    EXPECT_THAT(ys, ::testing::ElementsAre(100, 200, 300, 400, 500, 500));
    EXPECT_THAT(phases, ::testing::ElementsAre(TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                               TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Ended));
    EXPECT_TRUE(script.Idle());
}

TEST_F(InputTest, ScreenSizeAndDensityPassThroughToTheScreen) {
    script.SetScreen(720, 1280, 320);
    Frame();
    EXPECT_EQ(engine::Screen::Width(), 720);
    EXPECT_EQ(engine::Screen::Height(), 1280);
    EXPECT_FLOAT_EQ(engine::Screen::Dpi(), 320);
    // Screen is static and not part of the fixture, so this replaces the scripted size instead of
    // leaving it to a later test in the same process.
    engine::Screen::Set(1080, 1920, 440);
}

TEST(InputWithoutSystem, NothingIsHeld) {
    // The checks below mean something only without a current system, so a fixture that failed to
    // unregister its own stops the test here.
    ASSERT_EQ(engine::InputSystem::Current(), nullptr);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::AnythingHeld());
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
}

} // namespace
