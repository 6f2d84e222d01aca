#pragma once
// Tween handles. A tween lives in the TweenManager; what game code keeps is a small checked
// handle (slot and serial number, the way ObjectRef checks a generation). A handle whose tween
// has finished, was killed or whose slot was reused reads as inactive, and every setter on it
// does nothing, so keeping a handle past its tween's life is harmless.
//
//     Tween t = Tweens::Move(transform, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(1);
//     co_await t;                       // in a routine: resumes once it completed or died
//
// Life of a tween: created -> waiting out its delay -> started (start value read, OnStart) ->
// playing (OnUpdate every step) -> complete (OnComplete) -> killed (OnKill). A finished tween
// is killed at once unless SetAutoKill(false). Kill() skips OnComplete; OnKill always fires.
//
// Settings are meant for the frame in which the tween is made; changing ease, loops or values
// of a running tween takes effect from its next step. Handles resolve through
// TweenManager::Current() (the engine's), so a handle kept from another engine reads inactive.
//
// A callback must not replace itself (call OnComplete on its own tween from inside OnComplete);
// everything else, killing or creating tweens included, is allowed inside callbacks.
//
// Tween DOES NOT own the tween: dropping a handle leaves the tween running.
#include "engine/base/InplaceFunction.h"
#include "engine/core/Object.h"
#include "engine/routines/Scheduler.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine {

// What happens at the end of each loop but the last.
enum class LoopType : std::uint8_t {
    Restart,     // jump back to the start value
    Yoyo,        // play backwards to the start value, then forwards again, and so on
    Incremental, // carry on from the end value by the same change again
};

// How a rotation tween given in Euler angles gets there.
enum class RotateMode : std::uint8_t {
    Fast,          // the shortest way to the end rotation, never more than 180 degrees
    FastBeyond360, // through the full difference of the angles: 0 -> 720 spins twice
};

struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t serial = 0; // 0 never names a tween
    friend bool operator==(TweenId, TweenId) = default;
};

class TweenWait;

// What every handle can ask and do. Queries on a dead handle return false / 0.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : _id(id) {}

    TweenId Id() const { return _id; }
    bool IsActive() const;   // not yet killed (a nested tween: its sequence is alive)
    bool IsPlaying() const;  // active, not paused and not complete (also while in its delay)
    bool IsComplete() const; // reached its end (kept alive by SetAutoKill(false), or in a sequence)
    float Elapsed() const;   // seconds played after the delay, all loops counted
    float Duration(bool includeLoops = false) const; // one loop, or all (infinity for endless)
    int CompletedLoops() const;

    void Pause();
    void Play();
    // Stops the tween. complete: first jump to the end (OnUpdate, OnComplete). OnKill fires.
    // On a tween nested in a sequence, removes it from the sequence without completing it.
    void Kill(bool complete = false);
    // Jumps to the end of the last loop (of the current one for endless loops) and completes.
    void Complete();

    // For routines: `co_await handle.AwaitCompletion();` resumes, at the next frame's routine
    // pass, once the tween completed or was killed.
    TweenWait AwaitCompletion() const;
    TweenWait operator co_await() const;

protected:
    void DoSetEase(Ease ease, const EaseParams& params);
    void DoSetEaseCurve(const AnimationCurve& curve);
    void DoSetDelay(float seconds);
    void DoSetLoops(int count, LoopType type);
    void DoSetUpdate(bool ignoreTimeScale);
    void DoSetLink(const Object& object);
    void DoSetAutoKill(bool autoKill);
    enum class CallbackSlot { Start, Update, Complete, Kill };
    void DoSetCallback(CallbackSlot which, ::engine::Callback callback);

    TweenId _id;
};

// The settings shared by tweens and sequences; each returns the handle for chaining.
template <class Self> class TweenBuilder : public TweenHandle {
public:
    using TweenHandle::TweenHandle;

    Self& SetEase(Ease ease) {
        DoSetEase(ease, EaseParams{});
        return Me();
    }
    Self& SetEase(Ease ease, float overshoot) { // Back's overshoot
        EaseParams p;
        p.overshoot = overshoot;
        DoSetEase(ease, p);
        return Me();
    }
    Self& SetEase(Ease ease, float amplitude, float period) { // Elastic's swing
        EaseParams p;
        p.amplitude = amplitude;
        p.period = period;
        DoSetEase(ease, p);
        return Me();
    }
    Self& SetEase(const AnimationCurve& curve) { // the curve is copied
        DoSetEaseCurve(curve);
        return Me();
    }
    Self& SetDelay(float seconds) {
        DoSetDelay(seconds);
        return Me();
    }
    // count: loops in all (1 = play once), -1 for ever.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        DoSetLoops(count, type);
        return Me();
    }
    // true: advance by real (unscaled) time, so the tween runs while the time scale is 0.
    Self& SetUpdate(bool ignoreTimeScale) {
        DoSetUpdate(ignoreTimeScale);
        return Me();
    }
    // Ties the tween's life to `object`: killed, without completing, once the object dies.
    Self& SetLink(const Object& object) {
        DoSetLink(object);
        return Me();
    }
    Self& SetAutoKill(bool autoKill) {
        DoSetAutoKill(autoKill);
        return Me();
    }

    // Callbacks are kept inline (engine::Callback): a lambda of a few captures allocates nothing.
    Self& OnStart(Callback f) { return On(CallbackSlot::Start, std::move(f)); }
    Self& OnUpdate(Callback f) { return On(CallbackSlot::Update, std::move(f)); }
    Self& OnComplete(Callback f) { return On(CallbackSlot::Complete, std::move(f)); }
    Self& OnKill(Callback f) { return On(CallbackSlot::Kill, std::move(f)); }

private:
    Self& Me() { return static_cast<Self&>(*this); }
    Self& On(CallbackSlot which, Callback f) {
        DoSetCallback(which, std::move(f));
        return Me();
    }
};

// A tween of one value (made by the functions of Tweens.h).
class Tween final : public TweenBuilder<Tween> {
public:
    using TweenBuilder::TweenBuilder;

    // The end value is relative: start + end (for rotations, start * end).
    Tween& SetRelative(bool relative = true);
    // Start from `value` instead of the value read when the tween starts; with setNow the
    // value is written at once, so a delayed tween shows its start while it waits. The type
    // must be the tween's own (an int tween takes a float).
    Tween& From(float value, bool setNow = true);
    Tween& From(glm::vec2 value, bool setNow = true);
    Tween& From(glm::vec3 value, bool setNow = true);
    Tween& From(glm::vec4 value, bool setNow = true);
    Tween& From(glm::quat value, bool setNow = true);
    Tween& From(int value, bool setNow = true) { return From(static_cast<float>(value), setNow); }

private:
    Tween& DoFrom(int kindMask, glm::vec4 value, bool setNow);
};

// A timeline of tweens, intervals and callbacks, played as one tween. Build it in the frame
// it is made: nesting into a sequence that has started, or nesting a tween that has started
// or is already nested, is a programming error. Nested tweens belong to the sequence from
// then on (they no longer update alone; their own delay and finite loops count inside the
// sequence, endless loops count as one).
//
// SetEase on a sequence warps its whole timeline (default Linear, so the nested tweens' own
// eases show unchanged). Loops replay the whole timeline; Incremental loops act as Restart.
// Callbacks fire when the timeline passes their time going forwards.
// A sequence dies, without completing, when an object one of its tweens targets or is linked
// to dies.
class Sequence final : public TweenBuilder<Sequence> {
public:
    using TweenBuilder::TweenBuilder;
    operator Tween() const { return Tween(_id); }

    Sequence& Append(const TweenHandle& tween);               // at the end
    Sequence& Join(const TweenHandle& tween);                 // with the last one added
    Sequence& Insert(float atTime, const TweenHandle& tween); // seconds from the start
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds); // shifts everything later
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float atTime, Callback callback);
};

// The wait of AwaitCompletion: over when the tween is no longer active, or complete.
class TweenWait final : public WaitNode {
public:
    explicit TweenWait(TweenId id) : _id(id) {}
    bool await_ready() const { return Over(); }
    template <class P> void await_suspend(coro::coroutine_handle<P> h) { Suspend(h, WaitPhase::Frame); }
    void await_resume() const noexcept {}
    bool Ready(const SchedulerClock&) override { return Over(); }

private:
    bool Over() const;
    TweenId _id;
};

} // namespace engine
