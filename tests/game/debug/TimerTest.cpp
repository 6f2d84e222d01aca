// The level timer overlay: playing time counts only while Started and across the scene's
// cycles, the cycle count, and what the overlay shows where.
#include "game/debug/Timer.h"

#include "engine/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/UI.h"
#include "game/core/LevelController.h"
#include "tests/engine/ScreenSize.h"
#include "tests/game/core/GameTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Level::LevelController;
using Pelloria::Level::LevelStateCollection;

// Loads a scene with a level controller and a timer, then drives the level's state by hand.
// ShowTimer and the time scale are static, so the destructor restores them even when a test stops
// halfway.
class TimerTest : public ::testing::Test {
protected:
    TimerTest() {
        Timer::ShowTimer = true;
        // The lambda points `timer` at the newest timer on each load, so after a reload the tests
        // read the new scene's object.
        engine.Scenes().Register("level", [this](engine::Scene&) {
            engine::GameObject& root = engine::GameObject::Create("Level");
            root.AddComponent<LevelController>();
            timer = &engine::GameObject::Create("Timer").AddComponent<Timer>();
        });
        engine.Scenes().LoadScene("level");
        // Makes the scene, so the timer and the current controller exist before the test body
        // runs.
        engine.Tick(STEP);
    }
    ~TimerTest() override {
        Timer::ShowTimer = true;
        engine::Time::SetTimeScale(1);
    }

    // Runs `seconds` of frames of a quarter second, exact in binary.
    void Play(double seconds) { engine.Run(static_cast<int>(seconds / STEP), STEP); }
    // Sets the state directly, without playing the level. The controller is looked up on each
    // call, so this also works after a reload.
    void Enter(const Corvane::Core::LevelState* state) {
        LevelController::Current()->SetCurrentLevelState(state);
    }

    // Play() divides by this and cuts off the remainder, so its argument should be a multiple of
    // 0.25: 2.25 runs 9 frames. Quarter seconds add up without rounding error.
    static constexpr double STEP = 0.25;
    game_test::SavedGame save;
    engine::Engine engine;
    engine::ObjectRef<Timer> timer;
};

TEST_F(TimerTest, ShowsZeroBeforeTheFirstStart) {
    Play(3); // Idle
    EXPECT_FALSE(timer->IsTimerRunning());
    EXPECT_EQ(timer->TimerText(), "0.00");
    EXPECT_EQ(timer->CycleCounterText(), "0");
    // Asserted, because the lines below use the labels and would crash on a null one.
    ASSERT_NE(timer->TimerLabel(), nullptr);
    EXPECT_EQ(timer->TimerLabel()->Text(), "0.00");
    EXPECT_EQ(timer->CycleCounterLabel()->Text(), "0");
}

TEST_F(TimerTest, CountsOnlyStartedTimeAcrossCycles) {
    Play(2); // Idle
    Enter(LevelStateCollectionBase::Started);
    Play(12.5);
    // The end of a cycle stops the clock but keeps the total, and the next Started adds to it.
    Enter(LevelStateCollection::CycleEnd);
    Play(4); // the cycle-end screen
    Enter(LevelStateCollectionBase::Idle);
    Play(1);
    Enter(LevelStateCollectionBase::Started);
    Play(5);
    // The state stays Started during the pause. The clock stands still because it counts scaled
    // time.
    engine::Time::SetTimeScale(0); // paused
    Play(3);
    engine::Time::SetTimeScale(1);
    Play(2.25);
    EXPECT_TRUE(timer->IsTimerRunning());
    Enter(LevelStateCollectionBase::Completed);
    Play(2);

    EXPECT_FALSE(timer->IsTimerRunning());
    // The sum of the Started stretches: 12.5 + 5 + 2.25 = 19.75. The idle time, the cycle-end
    // screen, the three paused seconds and the time after Completed add nothing.
    EXPECT_FLOAT_EQ(timer->TimePassed(), 19.75f);
    EXPECT_EQ(timer->TimerText(), "19.75");
    // One for each time Started was entered. The pause in the second stretch does not begin
    // another cycle.
    EXPECT_EQ(timer->CycleCounter(), 2);
    EXPECT_EQ(timer->TimerLabel()->Text(), "19.75");
    EXPECT_EQ(timer->CycleCounterLabel()->Text(), "2");
}

TEST_F(TimerTest, ARepeatedStartCountsACycleAndOtherStatesChangeNothing) {
    Enter(LevelStateCollectionBase::Started);
    Play(1);
    Enter(LevelStateCollectionBase::Failed); // neither starts nor stops
    Play(1);
    EXPECT_TRUE(timer->IsTimerRunning());
    // Idle does not stop a running timer either, so the total is one second each of Started,
    // Failed and Idle. In the test above the clock stood still in Idle because CycleEnd had
    // already stopped it.
    Enter(LevelStateCollectionBase::Idle);
    Play(1);
    EXPECT_FLOAT_EQ(timer->TimePassed(), 3.0f);
    EXPECT_EQ(timer->CycleCounter(), 1);
}

TEST_F(TimerTest, DrawsEachNumberInsideItsRectangleWithTheStyle) {
    test::ScreenSize screen(540, 960); // half the reference resolution: half a pixel per canvas unit
    // Changed on the live timer. The frame that follows lays the labels out again from the new
    // rectangles.
    timer->m_TimerTextRect = {40, 800, 300, 120};
    timer->m_CycleCounterTextRect = {40, 650, 200, 100};
    engine.Tick(STEP);

    EXPECT_FLOAT_EQ(timer->TextStyle().fontSize, 84.0f);
    EXPECT_TRUE(timer->TextStyle().bold);
    EXPECT_FALSE(timer->TextStyle().richText);
    EXPECT_FLOAT_EQ(timer->TextStyle().padding, 10.0f);

    const auto* canvas = engine::Canvas::RootOf(timer->TimerLabel()->GetGameObject());
    ASSERT_NE(canvas, nullptr);
    // Label sizes are in canvas units, so at this scale a text 84 pixels high needs a font size of
    // 168.
    const float scale = canvas->ScaleFactor();
    EXPECT_FLOAT_EQ(scale, 0.5f);
    auto screenRect = [](const engine::Label* label) {
        return label->GetComponent<engine::RectTransform>()->ScreenRect();
    };
    // The rectangles are in screen pixels and the padding of 10 comes off each side: x 40 + 10 =
    // 50, y 800 + 10 = 810, width 300 - 20 = 280, height 120 - 20 = 100.
    const engine::Rect timeRect = screenRect(timer->TimerLabel());
    EXPECT_NEAR(timeRect.x, 50, 1e-3);
    EXPECT_NEAR(timeRect.y, 810, 1e-3);
    EXPECT_NEAR(timeRect.width, 280, 1e-3);
    EXPECT_NEAR(timeRect.height, 100, 1e-3);
    // The same padding applies to the cycle count: y 650 + 10 = 660 and width 200 - 20 = 180.
    const engine::Rect cycleRect = screenRect(timer->CycleCounterLabel());
    EXPECT_NEAR(cycleRect.y, 660, 1e-3);
    EXPECT_NEAR(cycleRect.width, 180, 1e-3);
    // 84 screen pixels high on any screen.
    EXPECT_FLOAT_EQ(timer->TimerLabel()->FontSize * scale, 84.0f);

    std::vector<engine::GraphicEntry> drawn;
    engine::Canvas::CollectGraphics(drawn);
    // Captures the list by reference, so each later CollectGraphics call is seen without making
    // the lambda again. The false checks below rely on that call replacing the list's old entries.
    auto isDrawn = [&drawn](const engine::Label* label) {
        return std::any_of(drawn.begin(), drawn.end(),
                           [label](const auto& entry) { return entry.graphic == label; });
    };
    EXPECT_TRUE(isDrawn(timer->TimerLabel()));
    EXPECT_TRUE(isDrawn(timer->CycleCounterLabel()));

    Timer::ShowTimer = false;
    // The switch is static and takes effect on the labels at the next frame, so a frame must run
    // before the graphics are collected again.
    engine.Tick(STEP);
    engine::Canvas::CollectGraphics(drawn);
    EXPECT_FALSE(isDrawn(timer->TimerLabel()));
    EXPECT_FALSE(isDrawn(timer->CycleCounterLabel()));
    Timer::ShowTimer = true;
    engine.Tick(STEP);
    engine::Canvas::CollectGraphics(drawn);
    EXPECT_TRUE(isDrawn(timer->TimerLabel()));
}

TEST_F(TimerTest, ANewSceneStartsAgainFromZero) {
    Enter(LevelStateCollectionBase::Started);
    Play(2);
    // Loaded while the old timer is still running, so a total or a cycle count kept outside the
    // scene would show up below.
    engine.Scenes().LoadScene("level");
    engine.Tick(STEP);
    // Checks that the reference points at a live timer before it is used, since the one from the
    // first scene is gone.
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->TimerText(), "0.00");
    EXPECT_EQ(timer->CycleCounter(), 0);
}

} // namespace
