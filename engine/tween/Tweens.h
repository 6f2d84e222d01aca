#pragma once
// Tweens: making tweens, in the current engine's TweenManager.
//
//     Tweens::To([&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 0.5f);
//     Tweens::Value(0, 1000, 1.5f, [&](int n) { label.SetText(std::to_string(n)); })
//         .SetLink(label.GetGameObject());
//     Tweens::LocalMove(arm, {0, 0, 1}, 0.3f).OnComplete([&] { Follow(); });
//     Tweens::DelayedCall(0.2f, [&] { Done(); }, /*ignoreTimeScale=*/true);
//
// Value types: float, int (a float tween whose steps are rounded, for counting labels),
// glm::vec2, glm::vec3, glm::vec4 (colours) and glm::quat (turned the shortest way).
// Every tween starts with the default ease (OutQuad), no delay, one loop and scaled time.
// A getter is read once, when the tween starts (after its delay); the setter is called at
// every step.
//
// Transform shortcuts target the transform's game object: they are killed, without
// completing, when that object dies, and Kill(object) finds them.
//
// Tweens DOES NOT keep the object a getter or setter captures alive: capture what outlives the
// tween, or link the tween to the object that owns what it writes (SetLink).
#include "engine/core/Fwd.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/TweenRecord.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {

// How a value type travels in a record's vec4.
template <class T> struct TweenValue;
template <> struct TweenValue<float> {
    static constexpr TweenKind KIND = TweenKind::Float;
    static glm::vec4 Pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
    static float Unpack(const glm::vec4& v) { return v.x; }
};
template <> struct TweenValue<int> {
    static constexpr TweenKind KIND = TweenKind::Int;
    static glm::vec4 Pack(int v) { return {static_cast<float>(v), 0.0f, 0.0f, 0.0f}; }
    static int Unpack(const glm::vec4& v) { return static_cast<int>(std::lround(v.x)); }
};
template <> struct TweenValue<glm::vec2> {
    static constexpr TweenKind KIND = TweenKind::Vec2;
    static glm::vec4 Pack(glm::vec2 v) { return {v, 0.0f, 0.0f}; }
    static glm::vec2 Unpack(const glm::vec4& v) { return {v.x, v.y}; }
};
template <> struct TweenValue<glm::vec3> {
    static constexpr TweenKind KIND = TweenKind::Vec3;
    static glm::vec4 Pack(glm::vec3 v) { return {v, 0.0f}; }
    static glm::vec3 Unpack(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};
template <> struct TweenValue<glm::vec4> {
    static constexpr TweenKind KIND = TweenKind::Vec4;
    static glm::vec4 Pack(glm::vec4 v) { return v; }
    static glm::vec4 Unpack(const glm::vec4& v) { return v; }
};
template <> struct TweenValue<glm::quat> {
    static constexpr TweenKind KIND = TweenKind::Quat;
    static glm::vec4 Pack(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
    static glm::quat Unpack(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
};

TweenManager& CurrentTweens(); // asserts that there is one

template <class T, class S> TweenSetter WrapSetter(S setter) {
    return TweenSetter::Make(
        [s = std::move(setter)](const glm::vec4& v) mutable { s(TweenValue<T>::Unpack(v)); });
}

} // namespace detail

namespace Tweens {

// A tween of whatever `getter` returns, to `end`, written through `setter`.
template <class G, class S, class T = std::decay_t<std::invoke_result_t<G&>>>
Tween To(G getter, S setter, std::type_identity_t<T> end, float duration) {
    detail::TweenSpec spec;
    spec.kind = detail::TweenValue<T>::KIND;
    spec.getter = [g = std::move(getter)]() mutable { return detail::TweenValue<T>::Pack(g()); };
    spec.setter = detail::WrapSetter<T>(std::move(setter));
    spec.end = detail::TweenValue<T>::Pack(end);
    spec.duration = duration;
    return Tween(detail::CurrentTweens().Create(std::move(spec)));
}

// A tween of a value that lives nowhere: from `from` to `to`, each step handed to `onStep`.
template <class T, class F> Tween Value(T from, std::type_identity_t<T> to, float duration, F onStep) {
    detail::TweenSpec spec;
    spec.kind = detail::TweenValue<T>::KIND;
    spec.setter = detail::WrapSetter<T>(std::move(onStep));
    spec.end = detail::TweenValue<T>::Pack(to);
    spec.duration = duration;
    spec.hasFrom = true;
    spec.from = detail::TweenValue<T>::Pack(from);
    return Tween(detail::CurrentTweens().Create(std::move(spec)));
}

// The alpha (w) of a colour to `endAlpha`; the colour is read anew at every step, so changes
// to its other channels made meanwhile are kept.
template <class G, class S> Tween Alpha(G getter, S setter, float endAlpha, float duration) {
    detail::TweenSpec spec;
    spec.kind = detail::TweenKind::Alpha;
    spec.getter = [g = std::move(getter)]() mutable { return glm::vec4(g()); };
    spec.setter =
        detail::TweenSetter::Make([s = std::move(setter)](const glm::vec4& colour) mutable { s(colour); });
    spec.end = {endAlpha, 0.0f, 0.0f, 0.0f};
    spec.duration = duration;
    return Tween(detail::CurrentTweens().Create(std::move(spec)));
}

// --- transform shortcuts (world or local position, local scale, rotation)
Tween Move(Transform& transform, glm::vec3 to, float duration);
Tween MoveX(Transform& transform, float to, float duration);
Tween MoveY(Transform& transform, float to, float duration);
Tween MoveZ(Transform& transform, float to, float duration);
Tween LocalMove(Transform& transform, glm::vec3 to, float duration);
Tween LocalMoveX(Transform& transform, float to, float duration);
Tween LocalMoveY(Transform& transform, float to, float duration);
Tween LocalMoveZ(Transform& transform, float to, float duration);
// Scale and LocalScale both tween the local scale (the only scale a transform sets).
Tween Scale(Transform& transform, glm::vec3 to, float duration);
Tween Scale(Transform& transform, float uniform, float duration);
Tween LocalScale(Transform& transform, glm::vec3 to, float duration);
Tween LocalScale(Transform& transform, float uniform, float duration);
// Euler angles in degrees (see Transform.h for their order).
Tween Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration,
             RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween RotateQuaternion(Transform& transform, glm::quat to, float duration);
Tween LocalRotateQuaternion(Transform& transform, glm::quat to, float duration);

// An empty sequence, to fill in the frame it is made (see Sequence in Tween.h).
::engine::Sequence Sequence();

// Calls `callback` after `seconds` (0 or less: at the next tween update). Kill() the handle to
// cancel it; Complete() calls it at once.
Tween DelayedCall(float seconds, Callback callback, bool ignoreTimeScale = false);

// TweenManager::Kill and KillAll of the current manager.
int Kill(const Object& target, bool complete = false);
int KillAll(bool complete = false);

} // namespace Tweens
} // namespace engine
