/*
 * Drives routines and tasks with counted engine ticks and checks in which frame and phase each
 * wait resumes, how nested routines and tasks hand control back, and what ends a routine early.
 * The routines are started through a host component, whose own callbacks note the current phase
 * while the routines append marks to its log. Because the frame length is constant, the expected
 * frame numbers follow from counting ticks.
 */
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Task.h"
#include "engine/routines/Wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Component;
using engine::GameObject;
using engine::Routine;
using engine::Task;
using engine::Time;
namespace Wait = engine::Wait;
using ::testing::ElementsAre;

namespace {

constexpr double FRAME = 1.0 / 50; // one fixed step per frame keeps the counting simple

// Records which phase of which frame a routine resumed in.
struct Host : Component {
    std::vector<std::string> log;
    // Holds the last callback that ran, so it keeps its value between ticks: a mark made after a
    // tick has returned still reads "late".
    std::string phase = "-";
    void FixedUpdate() override { phase = "fixed"; }
    void Update() override { phase = "update"; }
    void LateUpdate() override { phase = "late"; }
    void Mark(const std::string& what) {
        log.push_back(what + "@" + std::to_string(Time::FrameCount()) + ":" + phase);
    }
};

// The fixture's members are made before the engine exists; keep the engine outside.
class RoutinesWithEngine : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the engine has to stand before the host,
    // whose object is created in its world.
    engine::Engine engine;
    Host& host = GameObject::Create("host").AddComponent<Host>();
};

Routine FrameWaits(Host& h) {
    h.Mark("begin");
    co_await Wait::NextFrame();
    h.Mark("next");
    co_await Wait::FixedUpdate();
    h.Mark("fixed");
    co_await Wait::EndOfFrame();
    h.Mark("end");
}

TEST_F(RoutinesWithEngine, FrameFixedAndEndOfFrameWaitsResumeAtTheirPhases) {
    engine.Tick(FRAME); // frame 1: host starts
    // The body runs at once up to its first wait, outside any tick, which is why "begin" carries
    // frame 1 and the phase left over from it.
    host.StartRoutine(FrameWaits(host));
    engine.Tick(FRAME); // frame 2
    engine.Tick(FRAME); // frame 3
    // NextFrame resumes after frame 2's Update, when that frame's fixed step is already over, so
    // the fixed wait lands in frame 3. The end-of-frame wait then finishes in the same frame,
    // after LateUpdate.
    EXPECT_THAT(host.log, ElementsAre("begin@1:late", "next@2:update", "fixed@3:fixed", "end@3:late"));
}

Routine TimedWaits(Host& h) {
    co_await Wait::Seconds(0.09);
    h.Mark("scaled");
    co_await Wait::RealSeconds(0.09);
    h.Mark("real");
    co_await Wait::Milliseconds(90);
    h.Mark("ms");
}

TEST_F(RoutinesWithEngine, ScaledWaitsStandStillAtTimeScaleZeroRealOnesDoNot) {
    engine.Tick(FRAME);
    host.StartRoutine(TimedWaits(host));
    // Four frames of 0.02 s give 0.08, short of 0.09; the fifth gives 0.10. Counting from frame 2,
    // that is frame 6.
    engine.Run(5, FRAME); // 0.1 s of scaled time, the wait ends in the fifth
    ASSERT_EQ(host.log.size(), 1u);
    EXPECT_EQ(host.log[0], "scaled@6:update");
    // From here scaled time stands still, yet both remaining waits end after five frames each, in
    // frames 11 and 16, so Milliseconds counts real time as well.
    Time::SetTimeScale(0);
    engine.Run(5, FRAME);
    EXPECT_EQ(host.log.size(), 2u);
    engine.Run(5, FRAME);
    EXPECT_EQ(host.log.size(), 3u);
    EXPECT_EQ(host.log[2], "ms@16:update");
}

TEST_F(RoutinesWithEngine, ConditionsAreCheckedOncePerFrame) {
    int counter = 0;
    bool done = false;
    // State comes in as parameters because those are kept in the coroutine frame, whereas captures
    // would stay in the lambda object.
    auto routine = [](int& counter, bool& done) -> Routine {
        co_await Wait::Until([&] { return counter >= 3; });
        co_await Wait::While([&] { return counter < 5; });
        co_await Wait::Until([] { return true; }); // already true: no wait at all
        done = true;
    };
    engine.Tick(FRAME);
    host.StartRoutine(routine(counter, done));
    for (int i = 0; i < 10 && !done; ++i) {
        ++counter;
        engine.Tick(FRAME);
    }
    // Until passes at 3, While lets go at 5, and the last Until costs no frame. An extra frame
    // anywhere would leave the counter at 6 or more.
    EXPECT_EQ(counter, 5);
    EXPECT_TRUE(done);
}

Routine Inner(Host& h, int& depth) {
    ++depth;
    co_await Wait::NextFrame();
    h.Mark("inner");
    --depth;
}
Routine Outer(Host& h, int& depth) {
    co_await Inner(h, depth);
    h.Mark("outer");
}

TEST_F(RoutinesWithEngine, AwaitingARoutineRunsItInside) {
    int depth = 0;
    engine.Tick(FRAME);
    host.StartRoutine(Outer(host, depth));
    // Inner raises the depth before its first wait, so 1 without a tick shows that starting Outer
    // ran straight into Inner.
    EXPECT_EQ(depth, 1);
    engine.Tick(FRAME);
    EXPECT_THAT(host.log, ElementsAre("inner@2:update", "outer@2:update"));
    EXPECT_EQ(engine.GetWorld().Routines().RunningCount(), 0u);
}

Task<int> Answer() {
    co_await Wait::Seconds(0.04);
    co_return 42;
}
Routine AwaitsTask(Host& h, int& out) {
    out = co_await Answer();
    h.Mark("task");
}

TEST_F(RoutinesWithEngine, TasksRunOnTheirOwnAndYieldTheirValue) {
    engine.Tick(FRAME);
    int out = 0;
    host.StartRoutine(AwaitsTask(host, out));
    Task<int> dropped = Answer(); // nobody awaits this one; it still runs to completion
    // The 0.04 s wait needs two frames of 0.02, so three leave one to spare.
    engine.Run(3, FRAME);
    EXPECT_EQ(out, 42);
    EXPECT_TRUE(dropped.IsCompleted());
    EXPECT_EQ(dropped.Result(), 42);

    engine::TaskSource<std::string> source;
    std::string got;
    auto waiter = [](Task<std::string> t, std::string& got) -> Routine { got = co_await t; };
    host.StartRoutine(waiter(source.GetTask(), got));
    engine.Tick(FRAME);
    EXPECT_EQ(got, "");
    // A tick separates this from the check, so the test does not settle whether the waiter resumes
    // inside SetResult or in the next frame.
    source.SetResult("loaded");
    engine.Tick(FRAME);
    EXPECT_EQ(got, "loaded");
}

// Sets a flag when the routine's frame is destroyed, to prove locals die with a stopped routine.
struct Sentinel {
    bool* destroyed;
    ~Sentinel() { *destroyed = true; }
};
// The loop has no exit, so the sentinel's destructor can run only when the frame is destroyed from
// outside. Both references must outlive the routine.
Routine Forever(int& ticks, bool& destroyed) {
    Sentinel s{&destroyed};
    for (;;) {
        co_await Wait::NextFrame();
        ++ticks;
    }
}

TEST_F(RoutinesWithEngine, ARoutineEndsWithItsComponentOrItsObjectSwitchingOff) {
    engine.Tick(FRAME);
    int ticks = 0;
    bool destroyed = false;
    host.StartRoutine(Forever(ticks, destroyed));
    engine.Run(3, FRAME);
    EXPECT_EQ(ticks, 3);

    host.SetEnabled(false); // disabling the component alone does not stop it
    engine.Run(2, FRAME);
    EXPECT_EQ(ticks, 5);

    // Switching the object off destroys the frame immediately, with no tick in between, and
    // switching it on again does not bring the routine back.
    host.GetGameObject().SetActive(false);
    EXPECT_TRUE(destroyed);
    host.GetGameObject().SetActive(true);
    engine.Run(2, FRAME);
    EXPECT_EQ(ticks, 5);

    host.SetEnabled(true);
    // The first routine has already set the flag; without the reset the last check would prove
    // nothing.
    destroyed = false;
    host.StartRoutine(Forever(ticks, destroyed));
    engine::Object::Destroy(&host.GetGameObject());
    engine.Run(3, FRAME);
    EXPECT_EQ(ticks, 5) << "a routine of a destroyed component never resumes";
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(engine.GetWorld().Routines().RunningCount(), 0u);
}

TEST_F(RoutinesWithEngine, StopRoutineFromInsideAndOutside) {
    engine.Tick(FRAME);
    int ticks = 0;
    bool destroyed = false;
    auto handle = host.StartRoutine(Forever(ticks, destroyed));
    engine.Tick(FRAME);
    host.StopRoutine(handle);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(engine.GetWorld().Routines().IsRunning(handle));

    auto selfStopping = [](Host& h) -> Routine {
        co_await Wait::NextFrame();
        h.StopAllRoutines(); // takes effect when this resume returns
        h.Mark("after-stop");
        co_await Wait::NextFrame();
        h.Mark("never");
    };
    host.StartRoutine(selfStopping(host));
    engine.Run(3, FRAME);
    ASSERT_EQ(host.log.size(), 1u);
    // Ten characters are the length of "after-stop"; the frame and phase behind it are left
    // unchecked.
    EXPECT_EQ(host.log[0].substr(0, 10), "after-stop");
}

TEST_F(RoutinesWithEngine, InactiveObjectsCannotStartRoutines) {
    engine::Log::SetEcho(false);
    host.GetGameObject().SetActive(false);
    int ticks = 0;
    bool destroyed = false;
    EXPECT_FALSE(host.StartRoutine(Forever(ticks, destroyed)));
    engine::Log::SetEcho(true);
    host.GetGameObject().SetActive(true);
    engine.Run(3, FRAME);
    // Zero after the object is active again shows that the refused routine was dropped, not queued
    // for later.
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(engine.GetWorld().Routines().RunningCount(), 0u);
}

} // namespace
