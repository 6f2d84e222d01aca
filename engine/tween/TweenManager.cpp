// TweenManager: the pool, the per-frame update and the sequence timeline.
//
// Sections:
//   1. the pool: chunks, slots, recycling
//   2. killing and counting
//   3. creation and nesting
//   4. stepping a tween: Advance, Start, Finish
//   5. rendering values
//   6. sequences: the timeline, moving it, and placing nested tweens on it
#include "engine/tween/TweenManager.h"

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/detail/TweenRecord.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

using detail::EaseFast;
using detail::NO_TWEEN;
using detail::SequenceEntry;
using detail::TweenHot;
using detail::TweenKind;
using detail::TweenPhase;
using detail::TweenRecord;
using detail::TweenSpec;

namespace {

TweenManager* g_current = nullptr;
std::uint32_t g_serial = 0; // process-wide, so a handle from another manager never matches

std::uint32_t NextSerial() {
    if (++g_serial == 0) {
        ++g_serial;
    }
    return g_serial;
}

bool IsValue(TweenKind kind) {
    return kind != TweenKind::Sequence && kind != TweenKind::Call;
}

glm::quat ToQuat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec4 ToVec4(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

bool Alive(ObjectId id) {
    return id.index == 0 || Object::Find(id) != nullptr;
}

// p is in 0..1. The default ease and Linear are worked out here, without the call.
inline float EaseAt(const TweenRecord& r, float p) {
    if (r.hasCurve) {
        return r.curve->Evaluate(p);
    }
    if (r.ease == Ease::OutQuad) {
        const float u = 1.0f - p;
        return 1.0f - u * u;
    }
    if (r.ease == Ease::Linear) {
        return p;
    }
    return Evaluate(r.ease, p, r.easeParams);
}

} // namespace

// ---------------------------------------------------------------------------- the pool

inline TweenRecord& TweenManager::At(std::uint32_t index) const {
    return _chunks[index >> CHUNK_SHIFT][index & (CHUNK_SIZE - 1)];
}

inline TweenHot& TweenManager::HotAt(std::uint32_t index) const {
    return _hotChunks[index >> CHUNK_SHIFT][index & (CHUNK_SIZE - 1)];
}

TweenManager::TweenManager(std::size_t capacity) {
    Reserve(capacity);
}

TweenManager::~TweenManager() {
    if (g_current == this) {
        g_current = nullptr;
    }
}

TweenManager* TweenManager::SetCurrent(TweenManager* manager) {
    return std::exchange(g_current, manager);
}

TweenManager* TweenManager::Current() {
    return g_current;
}

void TweenManager::Reserve(std::size_t capacity) {
    while (Capacity() < capacity) {
        AddChunk();
    }
}

void TweenManager::AddChunk() {
    const auto base = static_cast<std::uint32_t>(Capacity());
    _chunks.push_back(std::make_unique<TweenRecord[]>(CHUNK_SIZE));
    _hotChunks.push_back(std::make_unique<TweenHot[]>(CHUNK_SIZE));
    const std::size_t capacity = Capacity();
    // Every list holds at most one entry per slot, so with this capacity none of them grows
    // during Update.
    _free.reserve(capacity);
    _active.reserve(capacity);
    _activeHot.reserve(capacity);
    _graveyard.reserve(capacity);
    for (std::size_t i = CHUNK_SIZE; i-- > 0;) {
        const auto index = base + static_cast<std::uint32_t>(i);
        At(index).index = index;
        At(index).hot = &HotAt(index);
        _free.push_back(index);
    }
}

TweenRecord& TweenManager::Allocate() {
    if (_free.empty()) {
        AddChunk();
    }
    const std::uint32_t index = _free.back();
    _free.pop_back();
    TweenRecord& r = At(index);
    r.serial = NextSerial();
    _active.push_back(index);
    _activeHot.push_back(r.hot);
    return r;
}

// Resets a slot for reuse. What a sequence's entry list and an ease curve allocated goes to a
// spare list for the next sequence or curve, so tweens made again and again in play stop
// allocating once the pool is warm.
void TweenManager::Release(TweenRecord& r) {
    const std::uint32_t index = r.index;
    TweenHot* hot = r.hot;
    if (r.entries.capacity() > 0) {
        r.entries.clear(); // destroys the entries' callbacks
        _spareEntries.push_back(std::move(r.entries));
    }
    if (r.curve) {
        _spareCurves.push_back(std::move(r.curve));
    }
    r = TweenRecord{}; // destroys the callbacks and what they captured
    *hot = TweenHot{};
    r.index = index;
    r.hot = hot;
    _free.push_back(index);
}

void TweenManager::SetCurve(TweenRecord& r, const AnimationCurve& curve) {
    if (!r.curve && !_spareCurves.empty()) {
        r.curve = std::move(_spareCurves.back());
        _spareCurves.pop_back();
    }
    if (r.curve) {
        *r.curve = curve; // copies into the keys the spare curve already holds
    } else {
        r.curve = std::make_unique<AnimationCurve>(curve);
    }
    r.hasCurve = true;
}

// Recycles killed slots. Runs only when no callback is on the stack (the outermost Busy), and
// first drops dead and nested entries from the update list, so a slot is never listed twice.
// Destroying a callback can run code that kills more tweens: loop until nothing is left.
void TweenManager::Collect() {
    while (_compact || !_graveyard.empty()) {
        ++_busy;
        if (_compact) {
            _compact = false;
            std::size_t kept = 0;
            for (const std::uint32_t index : _active) {
                const TweenRecord& r = At(index);
                if (r.phase != TweenPhase::Dead && r.parent == NO_TWEEN) {
                    _activeHot[kept] = r.hot;
                    _active[kept++] = index;
                }
            }
            _active.resize(kept);
            _activeHot.resize(kept);
        }
        for (std::size_t i = 0; i < _graveyard.size(); ++i) {
            Release(At(_graveyard[i]));
        }
        _graveyard.clear();
        --_busy;
    }
}

TweenRecord* TweenManager::Find(TweenId id) {
    if (id.serial == 0 || id.index >= Capacity()) {
        return nullptr;
    }
    TweenRecord& r = At(id.index);
    return r.serial == id.serial && r.phase != TweenPhase::Dead ? &r : nullptr;
}

const TweenRecord* TweenManager::Find(TweenId id) const {
    return const_cast<TweenManager*>(this)->Find(id);
}

bool TweenManager::Call(TweenRecord& r, const Callback& callback) {
    if (callback) {
        callback();
    }
    return r.phase != TweenPhase::Dead;
}

// ---------------------------------------------------------------------------- killing and counting

void TweenManager::MarkDead(TweenRecord& r) {
    if (r.phase == TweenPhase::Dead) {
        return;
    }
    r.phase = TweenPhase::Dead;
    r.hot->flags &= ~detail::HotFast;
    _graveyard.push_back(r.index);
    if (r.parent == NO_TWEEN) {
        _compact = true;
    }
    if (r.kind == TweenKind::Sequence) {
        for (const SequenceEntry& e : r.entries) {
            if (e.child != NO_TWEEN && At(e.child).serial == e.childSerial) {
                MarkDead(At(e.child));
            }
        }
    }
    if (r.onKill) {
        r.onKill();
    }
}

void TweenManager::Kill(TweenRecord& r, bool complete) {
    Busy busy(*this);
    if (complete && r.parent == NO_TWEEN) {
        Finish(r);
    }
    MarkDead(r);
}

void TweenManager::Complete(TweenRecord& r) {
    if (r.parent != NO_TWEEN) {
        return; // a nested tween completes with its sequence
    }
    Busy busy(*this);
    Finish(r);
}

int TweenManager::KillAll(bool complete) {
    Busy busy(*this);
    int count = 0;
    const std::size_t n = _active.size(); // tweens made by OnKill/OnComplete here survive
    for (std::size_t i = 0; i < n; ++i) {
        TweenRecord& r = At(_active[i]);
        if (r.phase != TweenPhase::Dead && r.parent == NO_TWEEN) {
            Kill(r, complete);
            ++count;
        }
    }
    return count;
}

int TweenManager::Kill(const Object& target, bool complete) {
    Busy busy(*this);
    // Shortcuts target the transform's object, so a transform names its object here.
    const auto* transform = dynamic_cast<const Transform*>(&target);
    const ObjectId id = transform ? transform->GetGameObject().Id() : target.Id();
    int count = 0;
    const std::size_t n = _active.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenRecord& r = At(_active[i]);
        if (r.phase != TweenPhase::Dead && r.parent == NO_TWEEN && Targets(r, id)) {
            Kill(r, complete);
            ++count;
        }
    }
    return count;
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t count = 0;
    for (const std::uint32_t index : _active) {
        const TweenRecord& r = At(index);
        count += r.phase != TweenPhase::Dead && r.parent == NO_TWEEN ? 1 : 0;
    }
    return count;
}

bool TweenManager::Targets(const TweenRecord& r, ObjectId id) const {
    if (r.target == id || r.link == id) {
        return true;
    }
    if (r.watched) {
        for (const SequenceEntry& e : r.entries) {
            if (e.child != NO_TWEEN && At(e.child).serial == e.childSerial && Targets(At(e.child), id)) {
                return true;
            }
        }
    }
    return false;
}

bool TweenManager::TargetsAlive(const TweenRecord& r) const {
    if (!Alive(r.target) || !Alive(r.link)) {
        return false;
    }
    if (r.watched) {
        for (const SequenceEntry& e : r.entries) {
            if (e.child == NO_TWEEN) {
                continue;
            }
            const TweenRecord& c = At(e.child);
            if (c.serial == e.childSerial && c.phase != TweenPhase::Dead && !TargetsAlive(c)) {
                return false;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------------------- creation and nesting

TweenId TweenManager::Create(TweenSpec spec) {
    TweenRecord& r = Allocate();
    r.kind = spec.kind;
    r.getter = std::move(spec.getter);
    r.hot->run = spec.setter.run;
    if (spec.setter.large) {
        r.largeSetter = std::move(spec.setter.large);
        detail::TweenLargeSetter* large = &r.largeSetter;
        std::memcpy(r.hot->state, &large, sizeof large);
    } else {
        std::memcpy(r.hot->state, spec.setter.small, sizeof r.hot->state);
    }
    r.end = spec.end;
    r.hot->duration = std::max(spec.duration, 0.0f);
    r.hasFrom = spec.hasFrom;
    r.from = spec.from;
    r.target = spec.target;
    r.watched = spec.target.index != 0;
    return {r.index, r.serial};
}

TweenId TweenManager::CreateSequence() {
    TweenRecord& r = Allocate();
    r.kind = TweenKind::Sequence;
    if (!_spareEntries.empty()) {
        r.entries = std::move(_spareEntries.back());
        _spareEntries.pop_back();
    }
    r.ease = Ease::Linear;
    return {r.index, r.serial};
}

TweenId TweenManager::CreateCall(float delay, Callback callback, bool ignoreTimeScale) {
    TweenRecord& r = Allocate();
    r.kind = TweenKind::Call;
    r.ease = Ease::Linear;
    r.delay = std::max(delay, 0.0f); // a negative delay fires at the next update, like 0
    r.unscaled = ignoreTimeScale;
    r.onComplete = std::move(callback);
    return {r.index, r.serial};
}

void TweenManager::Nest(TweenRecord& seq, TweenRecord& child, float atTime) {
    ENGINE_ASSERT(seq.kind == TweenKind::Sequence, "only a sequence takes nested tweens");
    ENGINE_ASSERT(!seq.started, "a sequence is built before it starts: add to it in the frame it is made");
    ENGINE_ASSERT(child.parent == NO_TWEEN, "this tween is already nested in a sequence");
    ENGINE_ASSERT(!child.started, "a tween that has started cannot be nested; make it with the sequence");
    for (const TweenRecord* p = &seq;; p = &At(p->parent)) {
        ENGINE_ASSERT(p != &child, "a sequence cannot be nested inside itself");
        if (p->parent == NO_TWEEN) {
            break;
        }
    }
    Busy busy(*this);
    child.parent = seq.index;
    child.hot->flags &= ~detail::HotFast;
    _compact = true;
    SequenceEntry entry;
    entry.time = std::max(atTime, 0.0f);
    entry.child = child.index;
    entry.childSerial = child.serial;
    auto at = std::upper_bound(seq.entries.begin(), seq.entries.end(), entry.time,
                               [](float t, const SequenceEntry& e) { return t < e.time; });
    seq.entries.insert(at, std::move(entry));
    seq.hot->duration = std::max(seq.hot->duration, atTime + Span(child));
    seq.lastInsert = atTime;
    if (child.watched) {
        MarkWatched(seq);
    }
}

void TweenManager::MarkWatched(TweenRecord& r) {
    for (TweenRecord* p = &r;; p = &At(p->parent)) {
        p->watched = true;
        if (p->parent == NO_TWEEN) {
            break;
        }
    }
}

void TweenManager::Link(TweenRecord& r, ObjectId object) {
    r.link = object;
    r.watched = true;
    r.hot->flags &= ~detail::HotFast;
    if (r.parent != NO_TWEEN) {
        MarkWatched(At(r.parent));
    }
}

void TweenManager::WriteFrom(TweenRecord& r) {
    if (!r.hot->run || !Alive(r.target)) {
        return;
    }
    Busy busy(*this);
    if (r.kind == TweenKind::Alpha) {
        glm::vec4 colour = r.getter ? r.getter() : glm::vec4(1.0f);
        colour.w = r.from.x;
        r.hot->Set(colour);
    } else {
        r.hot->Set(r.from);
    }
}

// ---------------------------------------------------------------------------- stepping a tween

// The step of almost every tween in almost every frame runs on its hot entry alone: a plain
// value, started, not watching an object, inside a loop (see Refresh). Everything else, and
// the step that ends a loop, takes the full path (Advance) on the record, which then refreshes
// the hot entry for the next steps. Both paths compute a value the same way, to the bit.
void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    ENGINE_ASSERT(!_updating, "TweenManager::Update called from inside a tween callback");
    Busy busy(*this);
    _updating = true;
    const float deltas[2] = {scaledDelta, unscaledDelta};
    const std::size_t n = _active.size(); // tweens made during this update wait for the next
    for (std::size_t i = 0; i < n; ++i) {
        TweenHot& h = *_activeHot[i];
        if ((h.flags & detail::HotFast) != 0) {
            const float position = h.position + deltas[h.clock];
            if (position < h.duration) {
                h.position = position;
                const float p = position * h.invDuration;
                h.run(h, nullptr, EaseFast(h.ease, (h.flags & detail::HotReverse) != 0 ? 1.0f - p : p));
                if ((h.flags & detail::HotOnUpdate) != 0) {
                    TweenRecord& r = At(_active[i]);
                    if (r.phase != TweenPhase::Dead) {
                        Call(r, r.onUpdate);
                    }
                }
                continue;
            }
        }
        TweenRecord& r = At(_active[i]);
        if (r.paused || r.parent != NO_TWEEN) {
            continue;
        }
        if (r.phase == TweenPhase::Dead || r.phase == TweenPhase::Done) {
            continue;
        }
        if (r.watched && !TargetsAlive(r)) {
            MarkDead(r);
            continue;
        }
        Advance(r, r.unscaled ? unscaledDelta : scaledDelta);
        Refresh(r);
    }
    _updating = false;
}

// Sets up a top-level tween's hot entry for the fast lane, when the tween can take it: a
// started plain value (not a rotation, colour alpha, curve or parametrised ease), not paused,
// not watching an object, in a Restart or Yoyo loop. Anything that changes one of these
// clears the fast flag (ClearFast), so the next step takes the full path and refreshes.
void TweenManager::Refresh(TweenRecord& r) {
    TweenHot& h = *r.hot;
    h.flags = 0;
    const bool defaultParams = r.easeParams.overshoot == EaseParams{}.overshoot &&
                               r.easeParams.amplitude == EaseParams{}.amplitude &&
                               r.easeParams.period == EaseParams{}.period;
    if (r.phase != TweenPhase::Play || !r.started || r.completing || r.paused || r.parent != NO_TWEEN ||
        r.kind > TweenKind::Vec4 || r.watched || r.hasCurve || !h.run ||
        r.loopType == LoopType::Incremental || !defaultParams) {
        return;
    }
    h.base = r.start;
    h.change = r.end - r.start;
    h.ease = r.ease;
    h.clock = r.unscaled ? 1 : 0;
    h.flags = detail::HotFast |
              (r.loopType == LoopType::Yoyo && (r.completedLoops & 1) != 0 ? detail::HotReverse : 0) |
              (r.hasOnUpdate ? detail::HotOnUpdate : 0);
}

// Moves a top-level tween on by dt seconds: through its delay, its loops and to its end.
void TweenManager::Advance(TweenRecord& r, float dt) {
    if (r.phase == TweenPhase::Delay) {
        r.delayElapsed += dt;
        if (r.delayElapsed < r.delay) {
            return;
        }
        dt = r.delayElapsed - r.delay;
        r.phase = TweenPhase::Play;
    }
    if (!r.started) {
        Start(r);
        if (r.phase == TweenPhase::Dead) {
            return;
        }
    }
    if (r.kind == TweenKind::Call) {
        Finish(r);
        return;
    }
    r.hot->position += dt;
    while (r.hot->position >= r.hot->duration) {
        if ((r.loops >= 0 && r.completedLoops + 1 >= r.loops) || r.hot->duration <= 0.0f) {
            Finish(r); // the last loop; an endless tween of no length completes too
            return;
        }
        if (r.kind == TweenKind::Sequence) {
            RenderSequence(r, r.completedLoops, r.hot->duration); // fires the callbacks at its end
            if (r.phase == TweenPhase::Dead) {
                return;
            }
        }
        r.hot->position -= r.hot->duration;
        ++r.completedLoops;
        if (r.hot->position >= r.hot->duration && r.kind != TweenKind::Sequence) {
            // A step longer than a loop: skip whole loops at once (values do not need them).
            int whole = static_cast<int>(r.hot->position / r.hot->duration);
            if (r.loops >= 0) {
                whole = std::min(whole, r.loops - 1 - r.completedLoops);
            }
            r.completedLoops += whole;
            r.hot->position = std::max(r.hot->position - static_cast<float>(whole) * r.hot->duration, 0.0f);
        }
    }
    Render(r, r.completedLoops, r.hot->position);
    if (r.hasOnUpdate && r.phase != TweenPhase::Dead) {
        Call(r, r.onUpdate);
    }
}

void TweenManager::Start(TweenRecord& r) {
    r.started = true;
    r.hot->invDuration = r.hot->duration > 0.0f ? 1.0f / r.hot->duration : 0.0f;
    if (IsValue(r.kind)) {
        if (r.hasFrom) {
            r.start = r.from;
        } else if (r.getter) {
            const glm::vec4 v = r.getter();
            r.start = r.kind == TweenKind::Alpha ? glm::vec4(v.w, 0.0f, 0.0f, 0.0f) : v;
        }
        if (r.relative) {
            r.end = r.kind == TweenKind::Quat ? ToVec4(ToQuat(r.start) * ToQuat(r.end)) : r.start + r.end;
        }
    } else if (r.kind == TweenKind::Sequence) {
        SequenceDuration(r);
        r.prevTime = -1.0f;
        r.prevLoop = -1;
    }
    Call(r, r.onStart);
}

// Jumps to the end of the last loop (the current one when endless), completes, and kills
// unless auto-kill is off. Also the path of a tween's natural end.
void TweenManager::Finish(TweenRecord& r) {
    if (r.phase == TweenPhase::Dead || r.phase == TweenPhase::Done || r.completing) {
        return;
    }
    r.hot->flags &= ~detail::HotFast;
    r.completing = true;
    r.phase = TweenPhase::Play;
    if (!r.started) {
        Start(r);
        if (r.phase == TweenPhase::Dead) {
            return;
        }
    }
    const int last = r.loops < 0 ? r.completedLoops : std::max(r.loops, 1) - 1;
    r.completedLoops = last;
    r.hot->position = r.hot->duration;
    if (r.kind != TweenKind::Call) {
        Render(r, last, r.hot->duration);
        if (r.phase == TweenPhase::Dead || !Call(r, r.onUpdate)) {
            return;
        }
    }
    r.completedLoops = last + 1;
    r.hot->position = 0;
    r.complete = true;
    r.phase = TweenPhase::Done;
    if (!Call(r, r.onComplete)) {
        return;
    }
    r.completing = false;
    if (r.autoKill) {
        MarkDead(r);
    }
}

// ---------------------------------------------------------------------------- rendering values

void TweenManager::Render(TweenRecord& r, int loop, float position) {
    if (r.kind == TweenKind::Sequence) {
        RenderSequence(r, loop, position);
    } else if (r.kind != TweenKind::Call) {
        RenderValue(r, loop, position);
    }
}

// The hot path of every frame: kept small, with rotations and alpha out of line.
void TweenManager::RenderValue(TweenRecord& r, int loop, float position) {
    if (!r.hot->run) {
        return;
    }
    const float p = r.hot->duration > 0.0f ? std::min(position / r.hot->duration, 1.0f) : 1.0f;
    const bool backwards = r.loopType == LoopType::Yoyo && (loop & 1) != 0;
    const float e = EaseAt(r, backwards ? 1.0f - p : p);
    if (r.kind == TweenKind::Quat || r.kind == TweenKind::Alpha) {
        RenderRotationOrAlpha(r, loop, e);
        return;
    }
    const float k = r.loopType == LoopType::Incremental ? static_cast<float>(loop) + e : e;
    r.hot->Set(r.start + (r.end - r.start) * k);
}

void TweenManager::RenderRotationOrAlpha(TweenRecord& r, int loop, float e) {
    if (r.kind == TweenKind::Alpha) {
        const float k = r.loopType == LoopType::Incremental ? static_cast<float>(loop) + e : e;
        glm::vec4 colour = r.getter ? r.getter() : glm::vec4(1.0f);
        colour.w = r.start.x + (r.end.x - r.start.x) * k;
        r.hot->Set(colour);
        return;
    }
    const glm::quat from = ToQuat(r.start);
    const glm::quat to = ToQuat(r.end);
    glm::quat q = glm::slerp(from, to, e);
    if (r.loopType == LoopType::Incremental && loop > 0) {
        const glm::quat change = to * glm::inverse(from);
        q = glm::angleAxis(glm::angle(change) * static_cast<float>(loop), glm::axis(change)) * q;
    }
    r.hot->Set(ToVec4(q));
}

// ---------------------------------------------------------------------------- sequences
//
// A sequence keeps a timeline position (prevTime, after its own ease) and, on each render,
// moves it to the new position: every nested tween whose span the move touches is placed at
// its own time on the new position (Goto), in time order going forwards and in reverse going
// backwards, so that of two tweens of one value the later one wins. Callbacks fire when a
// forward move passes their time. A Restart loop first finishes the old loop, then rewinds
// everything to the start (backwards, so first values win) before playing on.

float TweenManager::Span(const TweenRecord& r) const {
    const float loops = static_cast<float>(std::max(r.loops, 1)); // endless counts as one in a sequence
    return r.delay + r.hot->duration * loops;
}

float TweenManager::SequenceDuration(TweenRecord& seq) {
    float d = seq.hot->duration; // includes intervals
    for (const SequenceEntry& e : seq.entries) {
        if (e.child == NO_TWEEN) {
            d = std::max(d, e.time);
            continue;
        }
        TweenRecord& c = At(e.child);
        if (c.serial != e.childSerial) {
            continue;
        }
        if (c.kind == TweenKind::Sequence) {
            SequenceDuration(c);
        }
        d = std::max(d, e.time + Span(c));
    }
    seq.hot->duration = d;
    return d;
}

TweenRecord& TweenManager::Root(TweenRecord& r) {
    TweenRecord* p = &r;
    while (p->parent != NO_TWEEN) {
        p = &At(p->parent);
    }
    return *p;
}

void TweenManager::RenderSequence(TweenRecord& seq, int loop, float position) {
    const float d = seq.hot->duration;
    const bool backwards = seq.loopType == LoopType::Yoyo && (loop & 1) != 0;
    float time = std::min(position, d);
    if (seq.hasCurve || seq.ease != Ease::Linear) {
        const float p = d > 0.0f ? time / d : 1.0f;
        const float e = backwards ? EaseAt(seq, 1.0f - p) : EaseAt(seq, p);
        time = e * d;
        if (p >= 1.0f) {
            time = backwards ? 0.0f : d; // the ends are exact, whatever the curve
        }
    } else if (backwards) {
        time = d - time;
    }
    if (seq.prevLoop >= 0 && loop > seq.prevLoop) {
        const bool wasBackwards = seq.loopType == LoopType::Yoyo && (seq.prevLoop & 1) != 0;
        const float endOfLoop = wasBackwards ? 0.0f : d;
        MoveSequence(seq, seq.prevTime, endOfLoop, true);
        if (seq.phase == TweenPhase::Dead) {
            return;
        }
        if (seq.loopType == LoopType::Yoyo) {
            seq.prevTime = endOfLoop;
        } else {
            MoveSequence(seq, d, 0.0f, false);
            if (seq.phase == TweenPhase::Dead) {
                return;
            }
            seq.prevTime = -1.0f; // so that callbacks at 0 fire again
        }
    }
    const float from = seq.prevTime;
    seq.prevTime = time;
    seq.prevLoop = loop;
    MoveSequence(seq, from, time, true);
}

void TweenManager::MoveSequence(TweenRecord& seq, float from, float to, bool fireCallbacks) {
    const bool forwards = to >= from;
    const float lo = std::min(from, to);
    const float hi = std::max(from, to);
    const std::size_t n = seq.entries.size(); // fixed: a started sequence takes no entries
    for (std::size_t k = 0; k < n; ++k) {
        const SequenceEntry& e = seq.entries[forwards ? k : n - 1 - k];
        if (e.child == NO_TWEEN) {
            if (fireCallbacks && forwards && e.time > from && e.time <= to && e.callback) {
                e.callback();
                if (seq.phase == TweenPhase::Dead) {
                    return;
                }
            }
            continue;
        }
        TweenRecord& c = At(e.child);
        if (c.serial != e.childSerial || c.phase == TweenPhase::Dead) {
            continue;
        }
        if (e.time + Span(c) < lo || e.time > hi) {
            continue; // the move does not touch it
        }
        Goto(c, to - e.time);
        if (seq.phase == TweenPhase::Dead) {
            return;
        }
    }
}

// Places a nested tween at `time` seconds of its own (delay included).
void TweenManager::Goto(TweenRecord& c, float time) {
    if (!TargetsAlive(c)) {
        MarkDead(Root(c)); // its object died: the whole sequence goes, without completing
        return;
    }
    const float local = time - c.delay;
    if (local < 0.0f) {
        if (c.started) {
            c.complete = false;
            Render(c, 0, 0.0f);
            if (c.phase != TweenPhase::Dead) {
                Call(c, c.onUpdate);
            }
        }
        return;
    }
    if (!c.started) {
        c.phase = TweenPhase::Play;
        Start(c);
        if (c.phase == TweenPhase::Dead) {
            return;
        }
    }
    const int loops = std::max(c.loops, 1);
    int loop = loops - 1;
    float position = c.hot->duration;
    const bool done = c.hot->duration <= 0.0f || local >= c.hot->duration * static_cast<float>(loops);
    if (!done) {
        loop = std::min(static_cast<int>(local / c.hot->duration), loops - 1);
        position = std::max(local - static_cast<float>(loop) * c.hot->duration, 0.0f);
    }
    c.completedLoops = done ? loops : loop;
    c.hot->position = done ? 0.0f : position;
    Render(c, loop, position);
    if (c.phase == TweenPhase::Dead || !Call(c, c.onUpdate)) {
        return;
    }
    if (!done) {
        c.complete = false;
    } else if (!c.complete) {
        c.complete = true;
        Call(c, c.onComplete);
    }
}

} // namespace engine
