/*
 * Forwards what game code asks of a handle to the record behind its id, looked up in the current
 * TweenManager on each call. When the lookup fails, handle queries return false or 0 and changes
 * do nothing. Settings mostly go through Edit; killing, completing and linking use Live, because
 * the manager clears the fast flag itself. Sequence methods build time-sorted entries and a
 * growing duration, which the manager plays once the sequence starts.
 */
#include "engine/tween/Tween.h"

#include "engine/base/Assert.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/TweenRecord.h"

#include <algorithm>
#include <limits>

// Sections: TweenHandle | Tween | Sequence | TweenWait

namespace engine {

using detail::KindBit;
using detail::SequenceEntry;
using detail::TweenKind;
using detail::TweenPhase;
using detail::TweenRecord;

namespace {

// Null without a current manager, or when Find rejects the id: serial 0, an index past the pool, a
// reused slot or a dead tween. Use the pointer only within the call, since the slot is recycled
// after a kill.
TweenRecord* Live(TweenId id) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Find(id) : nullptr;
}

// Live, for a change of settings: the tween leaves the fast lane, so its next step takes the
// full path, which sees the change and sets the hot entry up again.
TweenRecord* Edit(TweenId id) {
    TweenRecord* r = Live(id);
    if (r) {
        r->hot->flags &= ~detail::HotFast;
    }
    return r;
}

} // namespace

// ---------------------------------------------------------------------------- TweenHandle

bool TweenHandle::IsActive() const {
    return Live(_id) != nullptr;
}

bool TweenHandle::IsPlaying() const {
    const TweenRecord* r = Live(_id);
    return r && !r->paused && r->phase != TweenPhase::Done;
}

bool TweenHandle::IsComplete() const {
    const TweenRecord* r = Live(_id);
    return r && r->complete;
}

float TweenHandle::Elapsed() const {
    const TweenRecord* r = Live(_id);
    // Finish leaves completedLoops at the loop count and position at 0, so three loops of 0.5 s
    // read 3 * 0.5 + 0 = 1.5 at the end.
    return r ? static_cast<float>(r->completedLoops) * r->hot->duration + r->hot->position : 0.0f;
}

float TweenHandle::Duration(bool includeLoops) const {
    const TweenRecord* r = Live(_id);
    if (!r) {
        return 0.0f;
    }
    if (!includeLoops) {
        return r->hot->duration;
    }
    return r->loops < 0 ? std::numeric_limits<float>::infinity()
                        : r->hot->duration * static_cast<float>(r->loops);
}

int TweenHandle::CompletedLoops() const {
    const TweenRecord* r = Live(_id);
    return r ? r->completedLoops : 0;
}

void TweenHandle::Pause() {
    if (TweenRecord* r = Edit(_id)) {
        // The fast lane never looks at `paused`; only because Edit cleared its flag does the next
        // Update see this and skip the tween.
        r->paused = true;
    }
}

void TweenHandle::Play() {
    if (TweenRecord* r = Edit(_id)) {
        r->paused = false;
    }
}

void TweenHandle::Kill(bool complete) {
    if (TweenRecord* r = Live(_id)) {
        // With `complete`, Finish may already have auto-killed the tween; MarkDead returns early
        // on a dead record, so OnKill still fires once.
        TweenManager::Current()->Kill(*r, complete);
    }
}

void TweenHandle::Complete() {
    if (TweenRecord* r = Live(_id)) {
        TweenManager::Current()->Complete(*r);
    }
}

TweenWait TweenHandle::AwaitCompletion() const {
    return TweenWait(_id);
}

TweenWait TweenHandle::operator co_await() const {
    return TweenWait(_id);
}

void TweenHandle::DoSetEase(Ease ease, const EaseParams& params) {
    if (TweenRecord* r = Edit(_id)) {
        r->ease = ease;
        r->easeParams = params;
        // EaseAt tests hasCurve first, so a curve set earlier would otherwise hide the new ease.
        // The curve object stays with the record for SetCurve to reuse.
        r->hasCurve = false;
    }
}

void TweenHandle::DoSetEaseCurve(const AnimationCurve& curve) {
    if (TweenRecord* r = Edit(_id)) {
        TweenManager::Current()->SetCurve(*r, curve);
    }
}

void TweenHandle::DoSetDelay(float seconds) {
    if (TweenRecord* r = Edit(_id)) {
        r->delay = std::max(seconds, 0.0f);
    }
}

void TweenHandle::DoSetLoops(int count, LoopType type) {
    if (TweenRecord* r = Edit(_id)) {
        // Any negative count becomes -1 (endless) and 0 becomes 1: -5 gives -1, 0 gives 1, 3 stays
        // 3.
        r->loops = count < 0 ? -1 : std::max(count, 1);
        r->loopType = type;
    }
}

void TweenHandle::DoSetUpdate(bool ignoreTimeScale) {
    if (TweenRecord* r = Edit(_id)) {
        r->unscaled = ignoreTimeScale;
    }
}

void TweenHandle::DoSetLink(const Object& object) {
    if (TweenRecord* r = Live(_id)) {
        TweenManager::Current()->Link(*r, object.Id());
    }
}

void TweenHandle::DoSetAutoKill(bool autoKill) {
    if (TweenRecord* r = Edit(_id)) {
        // Finish reads this after OnComplete, so that callback can still change it. Turning it on
        // for a tween that finished earlier does not kill it.
        r->autoKill = autoKill;
    }
}

void TweenHandle::DoSetCallback(CallbackSlot which, ::engine::Callback callback) {
    TweenRecord* r = Edit(_id);
    if (!r) {
        return;
    }
    switch (which) {
    case CallbackSlot::Start:
        r->onStart = std::move(callback);
        break;
    case CallbackSlot::Update:
        r->onUpdate = std::move(callback);
        // Kept in step with onUpdate: Advance tests this flag and Refresh copies it into the hot
        // entry, so an empty callback must reset it.
        r->hasOnUpdate = static_cast<bool>(r->onUpdate);
        break;
    case CallbackSlot::Complete:
        r->onComplete = std::move(callback);
        break;
    case CallbackSlot::Kill:
        r->onKill = std::move(callback);
        break;
    }
}

// ---------------------------------------------------------------------------- Tween

Tween& Tween::SetRelative(bool relative) {
    if (TweenRecord* r = Edit(_id)) {
        // Read once, in Start, which then overwrites the end value: start 2 and end 3 become end
        // 5. Setting it after the start changes nothing.
        r->relative = relative;
    }
    return *this;
}

Tween& Tween::DoFrom(int kindMask, glm::vec4 value, bool setNow) {
    TweenRecord* r = Edit(_id);
    if (!r) {
        return *this;
    }
    ENGINE_ASSERT((kindMask & KindBit(r->kind)) != 0, "From() takes a value of the tween's own type");
    r->from = value;
    r->hasFrom = true;
    if (setNow) {
        // Must follow the two assignments above, as WriteFrom writes r->from.
        TweenManager::Current()->WriteFrom(*r);
    }
    return *this;
}

Tween& Tween::From(float value, bool setNow) {
    // The number travels in x for all three kinds; for Alpha, WriteFrom moves x into the w of the
    // current colour.
    return DoFrom(KindBit(TweenKind::Float) | KindBit(TweenKind::Int) | KindBit(TweenKind::Alpha),
                  {value, 0.0f, 0.0f, 0.0f}, setNow);
}

Tween& Tween::From(glm::vec2 value, bool setNow) {
    return DoFrom(KindBit(TweenKind::Vec2), {value, 0.0f, 0.0f}, setNow);
}

Tween& Tween::From(glm::vec3 value, bool setNow) {
    return DoFrom(KindBit(TweenKind::Vec3), {value, 0.0f}, setNow);
}

Tween& Tween::From(glm::vec4 value, bool setNow) {
    return DoFrom(KindBit(TweenKind::Vec4), value, setNow);
}

Tween& Tween::From(glm::quat value, bool setNow) {
    // Stored as x, y, z, w, the order the manager's ToQuat expects, although glm's constructor
    // takes w first.
    return DoFrom(KindBit(TweenKind::Quat), {value.x, value.y, value.z, value.w}, setNow);
}

// ---------------------------------------------------------------------------- Sequence

namespace {

TweenRecord* Building(TweenId id) {
    TweenRecord* r = Live(id);
    if (r) {
        ENGINE_ASSERT(r->kind == TweenKind::Sequence, "not a sequence");
        ENGINE_ASSERT(!r->started, "a sequence is built before it starts: add to it in the frame it is made");
    }
    return r;
}

void AddCallback(TweenRecord& seq, float atTime, Callback callback) {
    SequenceEntry entry;
    entry.time = std::max(atTime, 0.0f);
    entry.callback = std::move(callback);
    // MoveSequence relies on entries sorted by time. upper_bound inserts behind equal times, so
    // callbacks at one time fire in the order added: 1 goes to index 3 of 0, 1, 1, 2.
    auto at = std::upper_bound(seq.entries.begin(), seq.entries.end(), entry.time,
                               [](float t, const SequenceEntry& e) { return t < e.time; });
    seq.entries.insert(at, std::move(entry));
    seq.hot->duration = std::max(seq.hot->duration, atTime);
}

} // namespace

Sequence& Sequence::Append(const TweenHandle& tween) {
    TweenRecord* seq = Building(_id);
    TweenRecord* child = Live(tween.Id());
    if (seq && child) {
        // Nest extends the duration by the child's delay and loops: appended at 1, a child with
        // delay 0.5 and two 1 s loops ends at 3.5. Set these before appending; Start recomputes
        // the total but does not move later entries.
        TweenManager::Current()->Nest(*seq, *child, seq->hot->duration);
    }
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    TweenRecord* seq = Building(_id);
    TweenRecord* child = Live(tween.Id());
    if (seq && child) {
        // lastInsert is the start time of the last nested tween; callbacks and appended intervals
        // leave it alone.
        TweenManager::Current()->Nest(*seq, *child, seq->lastInsert);
    }
    return *this;
}

Sequence& Sequence::Insert(float atTime, const TweenHandle& tween) {
    TweenRecord* seq = Building(_id);
    TweenRecord* child = Live(tween.Id());
    if (seq && child) {
        // Clamped here because Nest keeps the time it is given as lastInsert, which a later Join
        // reuses.
        TweenManager::Current()->Nest(*seq, *child, std::max(atTime, 0.0f));
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenRecord* seq = Building(_id)) {
        // An interval has no entry, only added length; SequenceDuration starts from this value, so
        // a trailing interval survives.
        seq->hot->duration += std::max(seconds, 0.0f);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenRecord* seq = Building(_id)) {
        // Shifting every entry by the same amount keeps the list sorted, and lastInsert moves
        // along so that a later Join still lines up.
        seconds = std::max(seconds, 0.0f);
        for (SequenceEntry& e : seq->entries) {
            e.time += seconds;
        }
        seq->hot->duration += seconds;
        seq->lastInsert += seconds;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    if (TweenRecord* seq = Building(_id)) {
        // The duration does not grow, so a tween appended next starts at the callback's time.
        AddCallback(*seq, seq->hot->duration, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, Callback callback) {
    if (TweenRecord* seq = Building(_id)) {
        AddCallback(*seq, atTime, std::move(callback));
    }
    return *this;
}

// ---------------------------------------------------------------------------- TweenWait

bool TweenWait::Over() const {
    const TweenRecord* r = Live(_id);
    // A missing record counts as over, so a routine is not left waiting on a killed tween;
    // `complete` covers one kept alive after its end.
    return !r || r->complete;
}

} // namespace engine
