#pragma once
// The state of one tween inside the TweenManager's pool. Internal to engine/tween: game code
// holds handles (Tween.h), never records.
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
#include <memory>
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

constexpr std::uint32_t kNoTween = 0xffffffffu;

using TweenSetter = InplaceFunction<void(const glm::vec4&)>;
using TweenGetter = InplaceFunction<glm::vec4()>;

struct SequenceEntry {
    float time = 0;                 // seconds from the start of the sequence
    std::uint32_t child = kNoTween; // slot of the nested tween, kNoTween for a callback
    std::uint32_t childSerial = 0;
    Callback callback;
};

// Laid out for the per-frame step: the first cache line holds the state every step reads,
// the second the values and the setter, so a running tween costs two lines of memory a frame.
struct TweenRecord {
    // --- line 1: state
    std::uint32_t serial = 0; // 0 while the slot is free
    TweenKind kind = TweenKind::Float;
    TweenPhase phase = TweenPhase::Delay;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool paused = false;
    bool unscaled = false;
    bool started = false;
    bool complete = false;   // reached its end (stays set for a nested tween until rewound)
    bool completing = false; // inside its completion, guards against re-entry
    bool relative = false;
    bool hasFrom = false;
    bool autoKill = true;
    bool watched = false;     // has a target or a link, or (a sequence) nested tweens that do
    bool hasOnUpdate = false; // spares reading onUpdate, which sits on a cold line
    bool hasCurve = false;    // likewise for curve
    int loops = 1;            // -1: for ever
    int completedLoops = 0;
    float delay = 0;                 // seconds
    float delayElapsed = 0;          // seconds
    float duration = 0;              // seconds of one loop
    float position = 0;              // seconds into the current loop
    float invDuration = 0;           // 1 / duration, set when a value tween starts
    std::uint32_t index = 0;         // own slot
    std::uint32_t parent = kNoTween; // the sequence this tween is nested in

    // --- line 2: values
    alignas(64) glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};
    TweenSetter setter;

    // --- read at start, at the end, or rarely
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
