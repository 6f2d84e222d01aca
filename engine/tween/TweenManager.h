#pragma once
// TweenManager: owns every tween of an engine and advances them once per frame, after routine
// resumption (see Engine.h). Tweens live in a pool of fixed-size chunks, so a record never
// moves while callbacks run; handles (Tween.h) name a slot and a serial number, so a handle
// to a dead or recycled tween is harmless. Each slot has a hot entry of one cache line beside
// its record (detail/TweenRecord.h): a plain running tween steps on that alone.
//
// Rules the manager keeps:
// - Tweens step in the order they were made; one made inside a tween callback (or in OnKill
//   during KillAll) first steps in the next Update.
// - Scaled tweens advance by the frame's scaled delta, unscaled ones (SetUpdate(true)) by the
//   real delta, so only the latter move while the time scale is 0.
// - A tween whose target or linked object has died is killed, without completing, before it
//   would write again: it never touches a dead object. (Until that update it still reads as
//   active.)
// - Killing any tween, or all of them, from inside any callback is safe: slots are recycled
//   only once no callback is running.
// - Update allocates nothing once capacity is reserved. Creating tweens allocates only when the
//   pool grows, for a callback or setter too large for an engine::Callback, and for a sequence
//   or curve bigger than any made before (released ones hand theirs on).
//
// TweenManager DOES NOT know about scenes (the scene loader kills all tweens before a reload)
// and is main-thread only, like everything its callbacks touch.
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct SequenceEntry;
struct TweenHot;
struct TweenRecord;
struct TweenSpec;
} // namespace detail

class TweenManager {
public:
    explicit TweenManager(std::size_t capacity = 1024); // tweens the pool holds before it grows
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager that Tweens:: functions and handles use (the current engine's).
    static TweenManager* SetCurrent(TweenManager* manager); // returns the previous one
    static TweenManager* Current();

    // Advances every tween; called once per frame by the frame loop.
    void Update(float scaledDelta, float unscaledDelta);

    // Kills every tween. complete = false: no OnComplete is called (OnKill is). Returns how many.
    int KillAll(bool complete = false);
    // Kills the tweens whose target (a shortcut's object; a transform stands for its object) or
    // link is `target`, and sequences holding such tweens. Returns how many.
    int Kill(const Object& target, bool complete = false);

    std::size_t ActiveCount() const; // alive tweens, sequences and delayed calls, not nested ones
    std::size_t Capacity() const { return _chunks.size() * CHUNK_SIZE; }
    void Reserve(std::size_t capacity);

    // --- used by Tweens.h and the handles
    TweenId Create(detail::TweenSpec spec);
    TweenId CreateSequence();
    TweenId CreateCall(float delay, Callback callback, bool ignoreTimeScale);
    detail::TweenRecord* Find(TweenId id); // a live record, or nullptr
    const detail::TweenRecord* Find(TweenId id) const;
    void Kill(detail::TweenRecord& record, bool complete);
    void Complete(detail::TweenRecord& record);
    void Nest(detail::TweenRecord& sequence, detail::TweenRecord& child, float atTime);
    void WriteFrom(detail::TweenRecord& record); // From(value, setNow)
    void Link(detail::TweenRecord& record, ObjectId object);
    void SetCurve(detail::TweenRecord& record, const AnimationCurve& curve); // SetEase(curve)

private:
    static constexpr std::size_t CHUNK_SHIFT = 8;
    static constexpr std::size_t CHUNK_SIZE = std::size_t(1) << CHUNK_SHIFT;

    detail::TweenRecord& At(std::uint32_t index) const;
    detail::TweenHot& HotAt(std::uint32_t index) const;
    void AddChunk();
    detail::TweenRecord& Allocate();
    void Release(detail::TweenRecord& record);
    void Collect();

    void Advance(detail::TweenRecord& r, float dt);
    void Refresh(detail::TweenRecord& r);
    void Start(detail::TweenRecord& r);
    void Finish(detail::TweenRecord& r);
    void MarkDead(detail::TweenRecord& r);
    void Render(detail::TweenRecord& r, int loop, float position);
    void RenderValue(detail::TweenRecord& r, int loop, float position);
    void RenderRotationOrAlpha(detail::TweenRecord& r, int loop, float eased);
    void RenderSequence(detail::TweenRecord& seq, int loop, float position);
    void MoveSequence(detail::TweenRecord& seq, float from, float to, bool fireCallbacks);
    void Goto(detail::TweenRecord& child, float time);
    detail::TweenRecord& Root(detail::TweenRecord& r);
    bool TargetsAlive(const detail::TweenRecord& r) const;
    bool Targets(const detail::TweenRecord& r, ObjectId id) const;
    void MarkWatched(detail::TweenRecord& r);
    float Span(const detail::TweenRecord& r) const; // delay + all loops, as nested in a sequence
    float SequenceDuration(detail::TweenRecord& seq);
    bool Call(detail::TweenRecord& r, const Callback& callback); // false: r died

    // RAII guard for any work that can run callbacks; the outermost one collects dead slots.
    struct Busy {
        TweenManager& m;
        explicit Busy(TweenManager& manager) : m(manager) { ++m._busy; }
        ~Busy() {
            if (--m._busy == 0) {
                m.Collect();
            }
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };

    std::vector<std::unique_ptr<detail::TweenRecord[]>> _chunks;
    std::vector<std::unique_ptr<detail::TweenHot[]>> _hotChunks; // the same slots' hot entries
    std::vector<std::uint32_t> _free;                            // free slots, lowest last
    std::vector<std::uint32_t> _active;        // top-level and nested records, in creation order
    std::vector<detail::TweenHot*> _activeHot; // their hot entries, for the fast lane
    std::vector<std::uint32_t> _graveyard;     // killed, waiting to be recycled
    // What released sequences and curves had allocated, for the next ones.
    std::vector<std::vector<detail::SequenceEntry>> _spareEntries;
    std::vector<std::unique_ptr<AnimationCurve>> _spareCurves;
    int _busy = 0;
    bool _updating = false;
    bool _compact = false; // _active holds dead or nested entries
};

} // namespace engine
