/*
 * Checks the scene transition end to end: the mask that opens and closes over the screen, its
 * canvas, its two completion events and the flag that marks a running change. Each test builds an
 * overlay, steps the engine by fixed frames and reads the radius back from the overlay's own
 * material. An overlay made active starts uncovering at once, so tests that need a quiet starting
 * point first run until that opening has been reported. The radius is 0 when the screen is covered
 * and 1 when it is open.
 */
#include "game/core/SceneTransition.h"

#include "engine/Engine.h"
#include "engine/time/Time.h"
#include "tests/game/core/TransitionRig.h"

#include <gtest/gtest.h>

#include <cmath>

using CVF::SceneLoading::SceneTransition;

namespace {

// At this step 60 frames make one second, so the 1 s tweens of the rig take about 60 frames and
// the 0.2 s pause about 12.
constexpr double FRAME = 1.0 / 60.0;

class SceneTransitionTest : public ::testing::Test {
protected:
    // Counts the transition's events.
    void Watch(SceneTransition& t) {
        // The handlers capture the fixture, so their connections are kept as members. Being
        // declared after the engine, they are destroyed before it.
        inConnection = t.OnSceneTransitionInCompleted.Subscribe([this] { ++inCompleted; });
        outConnection = t.OnSceneTransitionOutCompleted.Subscribe([this] { ++outCompleted; });
    }

    engine::Engine engine;
    engine::ScopedConnection inConnection, outConnection;
    int inCompleted = 0;
    int outCompleted = 0;
};

TEST_F(SceneTransitionTest, RegistrationSizesTheMaskToTheScreenAndOpensIt) {
    // Set before the overlay is made, because the mask is sized when the transition registers.
    test::ScreenSize screen(1080, 2400);
    test::Overlay o = test::MakeOverlay("Transition", nullptr, true, /*in=*/1.0f);

    EXPECT_EQ(SceneTransition::Instance.Get(), o.transition);
    EXPECT_EQ(o.transition->m_SceneTransitionMaterial, o.material);
    // The mask is a square of the screen's longer side, 2400. The largest radius is the screen's
    // diagonal instead, about 2632 here.
    EXPECT_EQ(o.image->GetComponent<engine::RectTransform>()->SizeDelta, glm::vec2(2400.0f, 2400.0f));
    EXPECT_FLOAT_EQ(o.MaxRadius(), std::sqrt(1080.0f * 1080.0f + 2400.0f * 2400.0f));
    Watch(*o.transition);

    // The first scene opens uncovering: the canvas shows and the radius runs from 0 up to 1.
    EXPECT_TRUE(o.CanvasShown());
    engine.Run(30, FRAME);
    // 30 frames are 0.5 s of a 1 s linear tween. The tolerance of 0.02 is a little more than one
    // frame's step of 1/60.
    EXPECT_NEAR(o.Radius(), 0.5f, 0.02f) << "halfway through a linear uncovering";
    EXPECT_TRUE(o.CanvasShown());
    // About 30 frames remain, so a limit of 40 allows a few to spare without hiding a tween that
    // runs too long.
    ASSERT_TRUE(engine.RunUntil([&] { return !o.CanvasShown(); }, 40, FRAME));
    EXPECT_FLOAT_EQ(o.Radius(), 1.0f);
    EXPECT_FALSE(o.transition->IsSceneTransiting()) << "the opening uncovering never raises the flag";
    EXPECT_EQ(inCompleted, 0) << "reported only 0.2 s after the mask is open";
    ASSERT_TRUE(engine.RunUntil([&] { return inCompleted == 1; }, 20, FRAME));

    // Quitting leaves the shared material closed and without a screen size.
    engine.Quit();
    EXPECT_FLOAT_EQ(o.Radius(), 0.0f);
    EXPECT_FLOAT_EQ(o.MaxRadius(), 0.0f);
}

TEST_F(SceneTransitionTest, CoveringAndUncoveringRunOnScaledTimeButTheClosingPauseOnRealTime) {
    test::Overlay o = test::MakeOverlay("Transition", nullptr, true);
    Watch(*o.transition);
    // Waits out the opening uncovering and its pause, about 72 frames, so that the count stands at
    // 1 before the covering begins.
    ASSERT_TRUE(engine.RunUntil([&] { return inCompleted == 1; }, 200, FRAME));

    // Stopped before the covering starts, so not even its first frame can move the radius.
    engine::Time::SetTimeScale(0.0f);
    engine::Task<> covering = o.transition->TransitOut();
    EXPECT_TRUE(o.transition->IsSceneTransiting());
    EXPECT_TRUE(o.CanvasShown());
    engine.Run(120, FRAME);
    EXPECT_FLOAT_EQ(o.Radius(), 1.0f) << "two real seconds at time scale 0 move nothing";
    EXPECT_FALSE(covering.IsCompleted());
    EXPECT_EQ(outCompleted, 0);

    engine::Time::SetTimeScale(1.0f);
    ASSERT_TRUE(engine.RunUntil([&] { return covering.IsCompleted(); }, 70, FRAME));
    EXPECT_FLOAT_EQ(o.Radius(), 0.0f);
    EXPECT_EQ(outCompleted, 1);
    EXPECT_TRUE(o.CanvasShown()) << "the covered screen stays covered";

    engine::Task<> uncovering = o.transition->TransitIn();
    ASSERT_TRUE(engine.RunUntil([&] { return uncovering.IsCompleted(); }, 70, FRAME));
    EXPECT_FLOAT_EQ(o.Radius(), 1.0f);
    EXPECT_FALSE(o.CanvasShown());
    EXPECT_TRUE(o.transition->IsSceneTransiting()) << "the task completes before the 0.2 s pause";

    // The pause runs on real time, so it ends although game time stands still.
    engine::Time::SetTimeScale(0.0f);
    // The 1 still comes from the opening. Ten frames fall short of the 0.2 s pause and four more
    // pass it, which brackets its length between 0.167 s and 0.233 s.
    engine.Run(10, FRAME); // 0.167 s
    EXPECT_EQ(inCompleted, 1);
    EXPECT_TRUE(o.transition->IsSceneTransiting());
    engine.Run(4, FRAME); // 0.233 s
    EXPECT_EQ(inCompleted, 2);
    EXPECT_FALSE(o.transition->IsSceneTransiting());
}

TEST_F(SceneTransitionTest, ACoveringBegunDuringThePauseAfterUncoveringKeepsItsFlag) {
    test::Overlay o = test::MakeOverlay("Transition", nullptr, true);
    Watch(*o.transition);
    // Waits for the canvas to hide rather than for the event, because the hidden canvas marks the
    // start of the pause that this test has to interrupt.
    ASSERT_TRUE(engine.RunUntil([&] { return !o.CanvasShown(); }, 80, FRAME));
    ASSERT_EQ(inCompleted, 0) << "the pause after the opening uncovering is still running";
    o.transition->TransitOut();
    // 20 frames outlast the 0.2 s pause but not the 1 s covering, so the end of the pause would
    // show here if it cleared the flag that now belongs to the covering.
    engine.Run(20, FRAME); // 0.33 s: the pause has ended meanwhile
    EXPECT_EQ(inCompleted, 1) << "the finished uncovering is still reported";
    EXPECT_TRUE(o.transition->IsSceneTransiting()) << "the covering that followed is still running";
}

TEST_F(SceneTransitionTest, ASecondTransitionStaysInert) {
    test::Overlay first = test::MakeOverlay("First", nullptr, true);
    test::Overlay second = test::MakeOverlay("Second", nullptr, true);

    EXPECT_EQ(SceneTransition::Instance.Get(), first.transition);
    // The copy does not even take up its image's material, so the first transition stays the one
    // in charge.
    EXPECT_EQ(second.transition->m_SceneTransitionMaterial, nullptr);
    EXPECT_FALSE(second.material->HasProperty(SceneTransition::MAX_RADIUS));
    EXPECT_EQ(second.image->GetComponent<engine::RectTransform>()->SizeDelta, glm::vec2(100.0f))
        << "an inert copy leaves its image as it was";
    // 1.5 s is longer than the 1 s uncovering, so a copy that animated would have written its
    // radius by now.
    engine.Run(90, FRAME);
    EXPECT_FALSE(second.CanvasShown());
    EXPECT_FALSE(second.material->HasProperty(SceneTransition::RADIUS)) << "it never animated";
    EXPECT_FLOAT_EQ(first.Radius(), 1.0f);

    // Once the registered one is gone, the next transition created takes over.
    engine::Object::Destroy(first.root);
    // A frame runs between the destruction and the third overlay, so that the destroyed transition
    // no longer holds Instance when the new one is created.
    engine.Tick(FRAME);
    test::Overlay third = test::MakeOverlay("Third", nullptr, true);
    EXPECT_EQ(SceneTransition::Instance.Get(), third.transition);
}

TEST_F(SceneTransitionTest, ATransitionDestroyedMidWayReportsNothingButReleasesItsWaiters) {
    test::Overlay o = test::MakeOverlay("Transition", nullptr, true);
    Watch(*o.transition);
    // Called before any frame has run, so the opening uncovering is cut off too. That is why
    // neither count may rise below.
    engine::Task<> covering = o.transition->TransitOut();
    engine.Run(10, FRAME);
    engine::Object::Destroy(o.root);
    engine.Run(120, FRAME);
    EXPECT_TRUE(covering.IsCompleted()) << "a loader waiting on it must not hang";
    EXPECT_EQ(outCompleted, 0);
    EXPECT_EQ(inCompleted, 0);
}

} // namespace
