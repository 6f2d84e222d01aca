// Tweens inside the running engine: transform shortcuts, object lifetimes, time scale and
// routines awaiting tweens.
#include "engine/Engine.h"
#include "engine/base/AllocCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/routines/Wait.h"
#include "engine/time/Time.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Ease;
using engine::GameObject;
using engine::Object;
using engine::RotateMode;
using engine::Routine;
using engine::Time;
using engine::Transform;
using engine::Tween;
namespace Tweens = engine::Tweens;
namespace math = engine::math;
using ::testing::ElementsAre;

namespace {

constexpr float FRAME = 0.125f; // exact in binary, so eight frames are one second

class TweensInEngine : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Tick(FRAME);
        }
    }
    // The angle between two rotations, in degrees.
    static float Off(glm::quat a, glm::quat b) { return math::Angle(a, b); }

    engine::Engine engine;
    GameObject& object = GameObject::Create("mover");
    Transform& transform = object.GetTransform();
};

TEST_F(TweensInEngine, MoveScaleAndSingleAxisShortcuts) {
    transform.SetPosition({1, 1, 1});
    Tweens::Move(transform, {3, 5, 7}, 1.0f).SetEase(Ease::Linear);
    Tweens::Scale(transform, 2.0f, 1.0f).SetEase(Ease::Linear);
    GameObject& child = GameObject::Create("child", &transform);
    Tweens::LocalMoveX(child.GetTransform(), 4.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::LocalMoveY(child.GetTransform(), -2.0f, 1.0f).SetEase(Ease::Linear); // side by side with x
    Frames(4);
    EXPECT_EQ(transform.Position(), glm::vec3(2, 3, 4));
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.5f));
    EXPECT_EQ(child.GetTransform().LocalPosition(), glm::vec3(2, -1, 0));
    Frames(4);
    EXPECT_EQ(transform.Position(), glm::vec3(3, 5, 7));
    EXPECT_EQ(child.GetTransform().LocalPosition(), glm::vec3(4, -2, 0));
}

// Tweens made in play (a tree cut, a bundle collected) allocate nothing once the pool has held
// as many: callbacks, getters and setters sit inline, and what a sequence's timeline or an ease
// curve allocated is handed on to the next one.
TEST_F(TweensInEngine, TweensMadeAgainInPlayAllocateNothing) {
    if (!engine::AllocCounter::Enabled()) {
        GTEST_SKIP() << "allocation counter not linked";
    }
    const engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    GameObject& other = GameObject::Create("other");
    int calls = 0;
    float value = 0;
    // What game code makes when something happens: each kind of tween, several callbacks.
    auto burst = [&] {
        const engine::ObjectRef<GameObject> ref(object);
        Tweens::Scale(transform, 1.3f, 0.25f).SetEase(Ease::OutBack).OnComplete([ref, &calls, scale = 1.0f] {
            calls += ref && scale > 0 ? 1 : 0;
        });
        Tweens::LocalMoveY(other.GetTransform(), 2.0f, 0.25f).SetEase(curve);
        Tweens::Sequence()
            .Append(Tweens::LocalMoveX(transform, 1.0f, 0.25f))
            .AppendCallback([&calls] { ++calls; })
            .Append(Tweens::Value(0.0f, 1.0f, 0.25f, [&value](float v) { value = v; }))
            .SetLink(other);
        Tweens::DelayedCall(
            0.1f, [ref, &calls] { calls += ref ? 1 : 0; }, true);
    };
    engine::TweenManager& tweens = *engine::TweenManager::Current();
    auto play = [&] {
        burst();
        for (int i = 0; i < 8; ++i) {
            tweens.Update(FRAME, FRAME);
        }
    };
    play(); // warms the pool
    calls = 0;
    const std::uint64_t before = engine::AllocCounter::Count();
    for (int i = 0; i < 3; ++i) {
        play();
    }
    EXPECT_EQ(engine::AllocCounter::Count() - before, 0u);
    EXPECT_EQ(calls, 3 * 3);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweensInEngine, RotateTheShortWayOrThroughTheFullAngle) {
    GameObject& other = GameObject::Create("spinner");
    // Fast: from 0 to 350 degrees about y is 10 degrees back.
    Tweens::Rotate(transform, {0, 350, 0}, 1.0f).SetEase(Ease::Linear);
    // Beyond 360: 0 to 720 about z spins twice; a quarter of the way is half a turn.
    Tweens::LocalRotate(other.GetTransform(), {0, 0, 720}, 1.0f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    Frames(1);
    EXPECT_LT(Off(transform.Rotation(), math::Euler(0, -1.25f, 0)), 0.01f);
    EXPECT_LT(Off(other.GetTransform().LocalRotation(), math::Euler(0, 0, 90)), 0.01f);
    Frames(1);
    EXPECT_LT(Off(other.GetTransform().LocalRotation(), math::Euler(0, 0, 180)), 0.01f);
    Frames(2);
    EXPECT_LT(Off(transform.Rotation(), math::Euler(0, -5, 0)), 0.01f);
    EXPECT_LT(Off(other.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0)), 0.01f) << "a full turn";
    Frames(4);
    EXPECT_LT(Off(transform.Rotation(), math::Euler(0, 350, 0)), 0.01f);

    const glm::quat tilt = math::AngleAxis(60, {1, 0, 0});
    Tweens::LocalRotateQuaternion(transform, tilt, 0.5f);
    Frames(4);
    EXPECT_LT(Off(transform.LocalRotation(), tilt), 0.01f);
}

TEST_F(TweensInEngine, ShortcutDiesWithItsObjectAndNeverWritesToIt) {
    int completes = 0, kills = 0;
    Tween move =
        Tweens::Move(transform, {0, 10, 0}, 1.0f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Frames(2);
    Object::Destroy(&object); // at the end of this frame
    Frames(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, 0);
}

// The object dies in the middle of a tween update, before its tween's turn: the tween must
// not write to the freed transform (the sanitizer build would report it).
TEST_F(TweensInEngine, ObjectDestroyedByAnEarlierTweenInTheSameUpdate) {
    Tweens::DelayedCall(0.2f, [&] { Object::DestroyImmediate(&object); });
    Tween move = Tweens::LocalMove(transform, {0, 10, 0}, 1.0f);
    Tween seq = Tweens::Sequence().Append(Tweens::Scale(transform, 3.0f, 1.0f));
    Frames(4);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

TEST_F(TweensInEngine, LinkedTweenDiesWithItsObject) {
    float x = 0;
    int writes = 0, completes = 0;
    Tween t = Tweens::To([&] { return x; }, [&](float v) { x = v, ++writes; }, 1.0f, 1.0f)
                  .SetLink(object)
                  .OnComplete([&] { ++completes; });
    Frames(3);
    const int before = writes;
    Object::Destroy(&object); // between frames: at once
    Frames(5);
    EXPECT_EQ(writes, before) << "no step after the object died";
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completes, 0);
}

TEST_F(TweensInEngine, KillByTargetTakesEveryTweenOfThatObjectOnly) {
    GameObject& other = GameObject::Create("other");
    float x = 0;
    Tweens::Move(transform, {1, 0, 0}, 1.0f);
    Tweens::Scale(transform, 2.0f, 1.0f);
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { x = v; }).SetLink(object);
    Tweens::Sequence().Append(Tweens::LocalRotate(transform, {0, 0, 5}, 1.0f));
    Tween others = Tweens::Move(other.GetTransform(), {1, 0, 0}, 1.0f);
    EXPECT_EQ(Tweens::Kill(object), 4);
    EXPECT_TRUE(others.IsActive());
    EXPECT_EQ(Tweens::Kill(other.GetTransform()), 1) << "a transform stands for its object";
    Frames(2);
    EXPECT_EQ(transform.Position(), glm::vec3(0));
    EXPECT_EQ(x, 0.0f);
}

TEST_F(TweensInEngine, AtTimeScaleZeroOnlyUnscaledTweensAndCallsRun) {
    float scaled = 0, unscaled = 0;
    int scaledCalls = 0, unscaledCalls = 0;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true);
    Tweens::DelayedCall(0.25f, [&] { ++scaledCalls; });
    Tweens::DelayedCall(
        0.25f, [&] { ++unscaledCalls; }, true);
    Time::SetTimeScale(0);
    Frames(4);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 0.5f);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(unscaledCalls, 1);
    Time::SetTimeScale(1);
    Frames(2);
    EXPECT_EQ(scaled, 0.25f);
    EXPECT_EQ(scaledCalls, 1);
}

struct Host : engine::Component {
    std::vector<std::string> log;
};

Routine MoveThenReport(Host& host, Transform& t) {
    host.log.push_back("moving@" + std::to_string(Time::FrameCount()));
    co_await Tweens::LocalMove(t, {0, 0, 1}, 0.25f);
    host.log.push_back("arrived@" + std::to_string(Time::FrameCount()) +
                       " z=" + std::to_string(t.LocalPosition().z));
    Tween held = Tweens::LocalMove(t, {0, 0, 5}, 10.0f);
    Tweens::DelayedCall(0.25f, [held]() mutable { held.Kill(); });
    co_await held.AwaitCompletion(); // a kill ends the wait too
    host.log.push_back("stopped@" + std::to_string(Time::FrameCount()));
}

TEST_F(TweensInEngine, RoutineAwaitsATweenUntilItCompletesOrDies) {
    Host& host = object.AddComponent<Host>();
    engine.Tick(FRAME); // frame 1
    host.StartRoutine(MoveThenReport(host, transform));
    // The move ends in frame 3's tween update and the routine resumes in frame 4; the second
    // move is killed in frame 5's update, and the routine resumes in frame 6.
    Frames(6);
    EXPECT_THAT(host.log, ElementsAre("moving@1", "arrived@4 z=1.000000", "stopped@6"));
}

} // namespace
