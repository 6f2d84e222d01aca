/*
 * Runs an engine by hand, frame by frame, to check which controller survives when its scene is
 * loaded again and how long a slowed time scale lasts. The fixture registers a scene whose
 * controller lists an inactive child, so a wake counter shows whether that child was switched on.
 * Durations are asserted as frame counts at sixty frames a second, read from the global time scale
 * between ticks.
 */
#include "game/core/GameController.h"

#include "engine/Engine.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

using Corvane::Core::GameControllerBase;
using Pelloria::Controllers::GameController;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Stands for the services the controller switches on; counts how often one wakes.
struct Service : engine::Component {
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter is static and outlives the fixture, so without this reset one test's wakes
        // would count in the next.
        Service::awakes = 0;
        engine.Scenes().Register("Game", [](engine::Scene&) {
            engine::GameObject& root = engine::GameObject::Create("Controller");
            engine::GameObject& services = engine::GameObject::Create("Services", &root.GetTransform());
            // Made inactive before the component is added, so that Awake waits until the
            // controller activates the object.
            services.SetActive(false);
            services.AddComponent<Service>();
            root.AddComponent<GameController>().m_EnableObjectsOnCreate = {&services};
        });
    }

    // Frames until the time scale is back at 1, at most `maxFrames`.
    int FramesUntilNormalSpeed(int maxFrames) {
        // Returns 0 if the speed is already normal and maxFrames if it never returns, so a
        // caller's upper bound must lie below maxFrames.
        int frames = 0;
        while (engine::Time::TimeScale() != 1.0f && frames < maxFrames) {
            engine.Tick(FRAME);
            ++frames;
        }
        return frames;
    }

    engine::Engine engine;
};

TEST_F(GameControllerTest, TheFirstControllerIsKeptAndEveryReloadedCopyRemovesItself) {
    engine.Scenes().LoadScene("Game");
    GameControllerBase* first = GameControllerBase::Instance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_EQ(&first->GetGameObject().GetScene(), &engine.GetWorld().PersistentScene());
    EXPECT_EQ(Service::awakes, 1) << "its list is switched on";

    for (int reload = 0; reload < 3; ++reload) {
        engine::AsyncOperation op = engine.Scenes().LoadSceneAsync("Game");
        ASSERT_TRUE(engine.RunUntil([&] { return op.IsDone(); }, 5, FRAME));
        // Gives a removal that is carried out at the end of a frame time to happen before the
        // objects are counted.
        engine.Tick(FRAME);
        EXPECT_EQ(GameControllerBase::Instance.Get(), first);
        EXPECT_EQ(engine.GetWorld().FindObjectsOfType<GameControllerBase>(true).size(), 1u);
        EXPECT_EQ(engine.GetWorld().FindObjectsOfType<Service>(true).size(), 1u)
            << "the copy went with its whole object";
        EXPECT_EQ(Service::awakes, 1) << "a copy switches nothing on";
    }
}

TEST_F(GameControllerTest, SlowTimeWaitsAFrameAndRestoresNormalSpeedAfterRealSeconds) {
    engine.Scenes().LoadScene("Game");
    GameControllerBase::SlowTime(0.25f, 1.0f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "not before the next frame";
    engine.Run(2, FRAME);
    EXPECT_EQ(engine::Time::TimeScale(), 0.25f);
    // One real second, although at a scale of 0.25 that is only a quarter second of game time.
    const int frames = FramesUntilNormalSpeed(120);
    // One second is 60 frames, less what the two frames above used up. Counted in game time it
    // would be 1 / 0.25 = 4 seconds, or 240 frames, and the helper would stop at 120.
    EXPECT_GE(frames, 57);
    EXPECT_LE(frames, 61);
}

TEST_F(GameControllerTest, TheFirstRestorationEndsAnOverlappingSlowDownEarly) {
    engine.Scenes().LoadScene("Game");
    GameControllerBase::SlowTime(0.5f, 1.0f);
    engine.Run(2, FRAME);
    engine.Run(30, FRAME);
    GameControllerBase::SlowTime(0.2f, 2.0f);
    engine.Run(2, FRAME);
    EXPECT_EQ(engine::Time::TimeScale(), 0.2f);
    const int frames = FramesUntilNormalSpeed(120);
    // The first slow-down ends near frame 60 and 2 + 30 + 2 = 34 frames have run, which leaves
    // about 26.
    EXPECT_GE(frames, 24);
    EXPECT_LE(frames, 30) << "back to 1 when the first one's second is up, not the second one's";
    engine.Run(150, FRAME); // the second one's restoration comes and changes nothing
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(GameControllerTest, ASlowDownEndsEvenIfTheSceneIsReloadedAndEveryTweenKilled) {
    engine.Scenes().LoadScene("Game");
    GameControllerBase::SlowTime(0.5f, 1.0f);
    engine.Run(2, FRAME);
    engine::TweenManager::Current()->KillAll(false);
    engine.Scenes().LoadScene("Game");
    EXPECT_LE(FramesUntilNormalSpeed(120), 62);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(GameControllerTest, TimeScaleIsSetAtOnceAndSlowTimeNeedsAController) {
    GameControllerBase::UpdateTimeScale(0.3f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.3f);
    GameControllerBase::UpdateTimeScale(1.0f);

    ASSERT_FALSE(GameControllerBase::Instance);
    GameControllerBase::SlowTime(0.1f, 5.0f);
    // A slow-down of five seconds would still be in force after these five frames, so it could not
    // go unnoticed.
    engine.Run(5, FRAME);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

} // namespace
