// The swipe and tap listeners, driven by scripted fingers and keys on a 100 dpi screen.
#include "game/utilities/SwipeEventListeners.h"
#include "game/utilities/TapEventListeners.h"

#include "engine/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Corvane::Utilities::SwipeEventListeners;
using Corvane::Utilities::TapEventListeners;
using Direction = SwipeEventListeners::Direction;
using Swipe = std::pair<glm::vec2, Direction>;
using Swipes = std::vector<Swipe>;

// Holds one swipe listener whose events are recorded in the members below. Tests queue finger or
// key actions on the script, call Finish to play them, then compare the records.
class TouchListenersTest : public ::testing::Test {
protected:
    TouchListenersTest() {
        engine::Screen::Set(1080, 1920, 100.0f); // put back by the guard
        engine.AddSystem(input);
        swipe = &engine::GameObject::Create("Swipes").AddComponent<SwipeEventListeners>();
        swipe->m_DistanceMin = 1.0f; // 100 pixels
        connections.push_back(
            swipe->SwipeEvent.Subscribe([this](glm::vec2 at, Direction d) { swipes.emplace_back(at, d); }));
        connections.push_back(swipe->TouchStartedEvent.Subscribe([this](glm::vec2) { ++started; }));
        connections.push_back(swipe->TouchMovedEvent.Subscribe([this](glm::vec2) { ++moved; }));
        connections.push_back(
            swipe->TouchEndedEvent.Subscribe([this](glm::vec2 at) { ended.push_back(at); }));
    }
    // Runs until the script has nothing left to play, with a limit of 500, then two frames more so
    // that the last events are handled before a test looks at the records.
    void Finish() {
        engine.RunUntil([&] { return script.Idle(); }, 500), engine.Run(2);
    }

    // Declared first and so destroyed last, which puts the screen size back after everything that
    // used it is gone.
    uitest::ScreenSize screen{1080, 1920};
    // Declared before the engine and the script, which both refer to it, so it outlives them.
    engine::InputSystem input;
    engine::Engine engine;
    engine::ScriptedInput script{input};
    SwipeEventListeners* swipe = nullptr;
    Swipes swipes;
    int started = 0;
    int moved = 0;
    std::vector<glm::vec2> ended;
    // Declared last so that the subscriptions end before the records their callbacks write to are
    // destroyed.
    std::vector<engine::ScopedConnection> connections;
};

TEST_F(TouchListenersTest, ASwipeMustExceedTheMinimumDistance) {
    swipe->m_FingerUpRequired = true;
    struct Case {
        glm::vec2 delta;
        Direction expected;
    };
    // The length of the whole movement must be above 100 pixels: 100 gives nothing, 101 does. A
    // diagonal with equal parts, such as (150, 150), counts as vertical.
    const Case cases[] = {{{100, 0}, Direction::None},     {{101, 0}, Direction::Right},
                          {{-101, 0}, Direction::Left},    {{0, 101}, Direction::Up},
                          {{0, -101}, Direction::Down},    {{150, 150}, Direction::Up},
                          {{-150, -150}, Direction::Down}, {{60, -80}, Direction::None}}; // 100 px exactly
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta.x << "," << c.delta.y);
        swipes.clear();
        script.Drag(0, {500, 500}, glm::vec2(500, 500) + c.delta, 5);
        Finish();
        if (c.expected == Direction::None) {
            EXPECT_TRUE(swipes.empty());
        } else {
            // The position reported is where the finger went down, not where it was lifted.
            EXPECT_EQ(swipes, (Swipes{{{500, 500}, c.expected}}));
        }
    }
}

TEST_F(TouchListenersTest, ALongDragSwipesRepeatedlyFromWhereEachSwipeFired) {
    // At x = 200 the finger has moved exactly 100 pixels, which is not enough; at 210 the first
    // swipe fires and measuring starts again from there. The next ones fire at 320 and 430, and
    // the last 20 pixels are too short for a fourth.
    script.Drag(0, {100, 500}, {450, 500}, 35); // 10 px a frame
    Finish();
    EXPECT_EQ(swipes, (Swipes{{{100, 500}, Direction::Right},
                              {{210, 500}, Direction::Right},
                              {{320, 500}, Direction::Right}}));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(moved, 35);
    EXPECT_EQ(ended, (std::vector<glm::vec2>{{450, 500}}));
}

TEST_F(TouchListenersTest, ASwipeMustCompleteWithinTheTimeout) {
    swipe->m_FingerUpRequired = true;
    swipe->m_UseTimeout = true;
    swipe->m_Timeout = 0.5f;
    script.Drag(0, {500, 500}, {800, 500}, 60); // a whole second: too slow
    Finish();
    EXPECT_TRUE(swipes.empty());
    // Ten frames are a sixth of a second, well inside the limit of half a second.
    script.Drag(0, {500, 500}, {800, 500}, 10);
    Finish();
    EXPECT_EQ(swipes, (Swipes{{{500, 500}, Direction::Right}}));
}

TEST_F(TouchListenersTest, ACancelledTouchEndsTheAttemptLikeARelease) {
    swipe->m_FingerUpRequired = true;
    script.Press(0, {500, 500});
    // The finger drops 200 pixels before the cancel, so there is a full swipe to report when the
    // touch ends.
    script.Move(0, {500, 300}, 1);
    script.Cancel(0, 2);
    Finish();
    EXPECT_EQ(swipes, (Swipes{{{500, 500}, Direction::Down}}));
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(TouchListenersTest, OneTouchSequenceStartsAndEndsOnceForSeveralFingers) {
    script.Press(0, {100, 100});
    // The second finger comes and goes while the first is still down, so it neither starts nor
    // ends the sequence. The end is reported at the position of the last finger lifted.
    script.Press(1, {600, 600}, 1);
    script.Release(1, {600, 600}, 2);
    script.Release(0, {100, 100}, 3);
    Finish();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, (std::vector<glm::vec2>{{100, 100}}));
    script.Tap(0, {5, 5});
    Finish();
    EXPECT_EQ(started, 2);
}

TEST_F(TouchListenersTest, KeysSendOneSwipeAFrameInOrderOfPrecedence) {
    // Keys have no position of their own; the swipes they send report this last touch point.
    script.Tap(0, {300, 400});
    Finish();
    // Both keys go down in the same frame and W wins, so D sends nothing. Below, DownArrow wins
    // over LeftArrow in the same way.
    script.KeyPress(engine::KeyCode::D);
    script.KeyPress(engine::KeyCode::W);
    Finish();
    script.KeyPress(engine::KeyCode::LeftArrow);
    script.KeyPress(engine::KeyCode::DownArrow);
    Finish();
    EXPECT_EQ(swipes, (Swipes{{{300, 400}, Direction::Up}, {{300, 400}, Direction::Down}}));
}

TEST_F(TouchListenersTest, OnlySwipesStartingInTheRegionCount) {
    engine::Canvas& canvas = uitest::MakeCanvas("Canvas");
    // Pivot at (600, 0): the region is taken as x 0..600, y 0..400.
    swipe->m_TouchRegionRect = &uitest::MakeElement("Region", canvas.GetTransform(),
                                                    {.anchorMin = {0, 0},
                                                     .anchorMax = {0, 0},
                                                     .pivot = {0, 0},
                                                     .position = {600, 0},
                                                     .size = {600, 400}});
    swipe->m_FingerUpRequired = true;
    engine.Run(1); // Start reads the region
    // At 200 pixels this is long enough for a swipe, but it starts at x = 700, outside the region.
    // The next drag is as long and starts inside.
    script.Drag(0, {700, 200}, {900, 200}, 5);
    Finish();
    EXPECT_TRUE(swipes.empty());
    script.Drag(0, {300, 200}, {500, 200}, 5);
    Finish();
    EXPECT_EQ(swipes, (Swipes{{{300, 200}, Direction::Right}}));
}

TEST_F(TouchListenersTest, TapsMustBeQuickStillReleasedAndStartInTheRegion) {
    engine::Canvas& canvas = uitest::MakeCanvas("Canvas");
    auto* tap = &engine::GameObject::Create("Taps").AddComponent<TapEventListeners>();
    tap->m_Timeout = 0.5f;
    tap->m_DistanceLimit = 0.5f; // 50 pixels
    tap->m_TouchRegionRect = &uitest::MakeElement("Region", canvas.GetTransform(),
                                                  {.anchorMin = {0, 0},
                                                   .anchorMax = {0, 0},
                                                   .pivot = {0, 0},
                                                   .position = {600, 0},
                                                   .size = {600, 400}});
    std::vector<glm::vec2> taps;
    // Declared after the vector it fills, so it disconnects before that vector is destroyed.
    engine::ScopedConnection c = tap->TapEvent.Subscribe([&](glm::vec2 at) { taps.push_back(at); });
    engine.Run(1);

    struct Case {
        const char* name;
        glm::vec2 from;
        glm::vec2 to;
        int frames;
        bool cancel;
        bool taps;
    };
    // Moving 30 pixels is within the limit, but 50 already counts as too far. Forty frames are
    // about 0.67 seconds, longer than the timeout of 0.5.
    const Case cases[] = {{"a quick tap", {300, 200}, {330, 200}, 3, false, true},
                          {"moved too far", {300, 200}, {350, 200}, 3, false, false},
                          {"held too long", {300, 200}, {300, 200}, 40, false, false},
                          {"cancelled", {300, 200}, {300, 200}, 3, true, false},
                          {"outside the region", {700, 200}, {700, 200}, 3, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        taps.clear();
        script.Press(0, k.from);
        // The move ends one frame before the release or cancel, so the finger is already at its
        // final position by then.
        script.Move(0, k.to, k.frames - 1);
        // Unlike a swipe, a tap is not completed by a cancelled touch.
        if (k.cancel) {
            script.Cancel(0, k.frames);
        } else {
            script.Release(0, k.to, k.frames);
        }
        Finish();
        // A tap is reported where the finger was lifted, so the quick tap gives (330, 200) and not
        // its start.
        EXPECT_EQ(taps, k.taps ? std::vector<glm::vec2>{k.to} : std::vector<glm::vec2>{});
    }
}

} // namespace
