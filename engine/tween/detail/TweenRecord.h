#pragma once
// The state of one tween inside the TweenManager's pool. Internal to engine/tween: game code
// holds handles (Tween.h), never records.
//
// A tween is split in two. Its hot entry (TweenHot, one cache line, in dense arrays of their
// own) holds what a frame reads: time, the values of the current loop and the setter with its
// capture; the record (TweenRecord) holds everything else: callbacks, getter, loops, links and
// sequences. A plain running tween steps on its hot entry alone, so 10,000 of them read 640 KB
// a frame, in order.
//
// Every value a tween can animate is kept as a vec4 (a float in x, vectors in their lanes,
// quaternions as x, y, z, w), so one record type and one update path serve them all; the
// typed getter and setter are wrapped once, when the tween is made.
#include "engine/base/InplaceFunction.h"
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace engine::detail {

// Kinds up to Vec4 are plain lane-wise values: the per-frame fast path handles them.
enum class TweenKind : std::uint8_t { Float, Int, Vec2, Vec3, Vec4, Quat, Alpha, Sequence, Call };

constexpr int KindBit(TweenKind kind) {
    return 1 << static_cast<int>(kind);
}

enum class TweenPhase : std::uint8_t {
    Delay, // waiting out the delay
    Play,  // started
    Done,  // complete and kept (auto-kill off)
    Dead,  // killed; the slot is recycled once no callback can be running
};

constexpr std::uint32_t NO_TWEEN = 0xffffffffu;

using TweenGetter = InplaceFunction<glm::vec4()>;
using TweenLargeSetter = InplaceFunction<void(const glm::vec4&)>;

struct TweenHot;
// A tween's setter, made for its value type. With a value: writes it. Without (nullptr): writes
// the fast lane's value at the eased fraction `eased`, base + change * eased.
using TweenRunFn = void (*)(TweenHot& hot, const glm::vec4* value, float eased);

// TweenHot::flags
enum TweenHotFlag : std::uint8_t {
    HotFast = 1,     // steps on the hot entry alone until the loop ends (see TweenManager::Refresh)
    HotReverse = 2,  // a Yoyo loop going back: progress runs 1 -> 0
    HotOnUpdate = 4, // has an OnUpdate callback (in the record)
};

struct alignas(64) TweenHot {
    glm::vec4 base{0.0f};     // fast lane: the start value
    glm::vec4 change{0.0f};   // fast lane: end - start
    TweenRunFn run = nullptr; // the setter; nullptr for sequences and delayed calls
    alignas(void*) unsigned char state[sizeof(void*)] = {}; // the setter's capture, or a pointer to it
    float position = 0;                                     // seconds into the current loop
    float duration = 0;       // seconds of one loop (a sequence: of its timeline)
    float invDuration = 0;    // 1 / duration, set when a tween starts
    Ease ease = DEFAULT_EASE; // fast lane: a copy of the record's
    std::uint8_t flags = 0;
    std::uint8_t clock = 0; // fast lane: 0 advances by scaled time, 1 by real time

    void Set(const glm::vec4& value) { run(*this, &value, 0.0f); }
};
static_assert(sizeof(TweenHot) == 64, "a hot entry is one cache line");

// The ease of a fast-lane tween (no curve, default parameters); the default ease and Linear
// are worked out here, without the call.
inline float EaseFast(Ease ease, float p) {
    if (ease == Ease::OutQuad) {
        const float u = 1.0f - p;
        return 1.0f - u * u;
    }
    if (ease == Ease::Linear) {
        return p;
    }
    return Evaluate(ease, p);
}

// TweenRunFn for a setter F kept in the hot entry (Small) or, larger, in the record.
template <class F, bool Small> void RunSetter(TweenHot& h, const glm::vec4* value, float eased) {
    F* f;
    if constexpr (Small) {
        f = std::launder(reinterpret_cast<F*>(h.state));
    } else {
        std::memcpy(&f, h.state, sizeof f);
    }
    if (value) {
        (*f)(*value);
    } else {
        (*f)(h.base + h.change * eased);
    }
}

// A setter as the hot entry keeps it: a function and the capture it runs on. A capture of a
// pointer or less that copies as plain bytes (a pointer, a reference, `this`) sits in the hot
// entry itself; a larger one lives in the record (TweenRecord::largeSetter) and the hot entry
// holds a pointer to it.
struct TweenSetter {
    TweenRunFn run = nullptr;
    alignas(void*) unsigned char small[sizeof(void*)] = {};
    TweenLargeSetter large;

    template <class F>
    static constexpr bool SMALL =
        sizeof(F) <= sizeof(void*) &&
        alignof(F) <= alignof(void*) && std::is_trivially_copyable_v<F>&& std::is_trivially_destructible_v<F>;

    template <class F> static TweenSetter Make(F f) {
        TweenSetter s;
        if constexpr (SMALL<F>) {
            ::new (static_cast<void*>(s.small)) F(std::move(f));
            s.run = &RunSetter<F, true>;
        } else {
            s.large = std::move(f);
            s.run = &RunSetter<TweenLargeSetter, false>;
        }
        return s;
    }
};

struct SequenceEntry {
    float time = 0;                 // seconds from the start of the sequence
    std::uint32_t child = NO_TWEEN; // slot of the nested tween, NO_TWEEN for a callback
    std::uint32_t childSerial = 0;
    Callback callback;
};

// Everything of a tween but its hot entry. Read by tweens off the fast lane (delays, loop ends,
// watched objects, rotations, curves, sequences) and by handles.
struct TweenRecord {
    TweenHot* hot = nullptr;  // its hot entry, fixed for the life of the pool
    std::uint32_t serial = 0; // 0 while the slot is free
    TweenKind kind = TweenKind::Float;
    TweenPhase phase = TweenPhase::Delay;
    Ease ease = DEFAULT_EASE;
    LoopType loopType = LoopType::Restart;
    bool paused = false;
    bool unscaled = false;
    bool started = false;
    bool complete = false;   // reached its end (stays set for a nested tween until rewound)
    bool completing = false; // inside its completion, guards against re-entry
    bool relative = false;
    bool hasFrom = false;
    bool autoKill = true;
    bool watched = false; // has a target or a link, or (a sequence) nested tweens that do
    bool hasOnUpdate = false;
    bool hasCurve = false; // curve is set and used (it is kept allocated when the slot is reused)
    int loops = 1;         // -1: for ever
    int completedLoops = 0;
    float delay = 0;                 // seconds
    float delayElapsed = 0;          // seconds
    std::uint32_t index = 0;         // own slot
    std::uint32_t parent = NO_TWEEN; // the sequence this tween is nested in
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};
    TweenLargeSetter largeSetter; // a setter whose capture does not fit in the hot entry

    Callback onUpdate;
    ObjectId target; // the object a shortcut writes to; the tween dies with it
    ObjectId link;   // SetLink
    EaseParams easeParams;
    glm::vec4 from{0.0f};
    std::unique_ptr<AnimationCurve> curve;
    TweenGetter getter;
    Callback onStart;
    Callback onComplete;
    Callback onKill;

    // --- sequences
    std::vector<SequenceEntry> entries; // in time order
    float lastInsert = 0;               // where Join joins
    float prevTime = -1;                // timeline position of the last render; < 0 before the start
    int prevLoop = -1;
};

// What Tweens.h hands to TweenManager::Create.
struct TweenSpec {
    TweenKind kind = TweenKind::Float;
    TweenGetter getter; // empty for value tweens
    TweenSetter setter;
    glm::vec4 end{0.0f};
    float duration = 0;
    bool hasFrom = false;
    glm::vec4 from{0.0f};
    ObjectId target;
};

} // namespace engine::detail
