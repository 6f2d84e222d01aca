/*
 * Makes tweens for a transform's position, scale and rotation, and forwards sequences, delayed
 * calls and kills to the current manager. A shortcut builds a getter and setter around the
 * transform, has To create the tween, then marks the new record with the owning game object. From
 * there the manager drives it: the getter supplies the start value, and the setter writes each
 * step. The lambdas refer to the transform directly, so a shortcut relies on that mark to end
 * before its object's transform would be touched after death.
 */
#include "engine/tween/Tweens.h"

#include "engine/base/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

// Looked up afresh on each call, so after SetCurrent new tweens and kills go to the new manager,
// while existing tweens stay in the one that made them.
TweenManager& detail::CurrentTweens() {
    TweenManager* m = TweenManager::Current();
    ENGINE_ASSERT(m, "no TweenManager: make an Engine first (or a TweenManager and SetCurrent it)");
    return *m;
}

namespace Tweens {
namespace {

// A tween of a transform's value, targeting the transform's object.
template <class T, class G, class S>
Tween Shortcut(Transform& transform, G getter, S setter, T end, float duration) {
    Tween tween = To(std::move(getter), std::move(setter), end, duration);
    if (detail::TweenRecord* r = detail::CurrentTweens().Find(tween.Id())) {
        // Set straight after creation, before the tween can take its first step. The id is stored
        // rather than a pointer, so the object can be checked without being dereferenced.
        r->target = transform.GetGameObject().Id();
        r->watched = true;
    }
    return tween;
}

// One axis of a vec3 the transform reads and writes; the other axes are read at each step,
// so tweens of different axes of one transform run side by side.
template <class Get, class Set>
Tween Axis(Transform& t, int axis, float to, float duration, Get get, Set set) {
    // The reference parameter is captured by reference, which binds to the transform itself and
    // not to this call's frame, so the lambdas outlive the call.
    return Shortcut<float>(
        t, [&t, axis, get] { return (t.*get)()[axis]; },
        [&t, axis, get, set](float v) {
            // With the position at (1, 2, 3), axis 1 and v = 5, this writes (1, 5, 3). A Move on
            // the same transform writes all three axes, so it and an axis tween overwrite each
            // other.
            glm::vec3 p = (t.*get)();
            p[axis] = v;
            (t.*set)(p);
        },
        to, duration);
}

} // namespace

Tween Move(Transform& t, glm::vec3 to, float duration) {
    return Shortcut<glm::vec3>(
        t, [&t] { return t.Position(); }, [&t](glm::vec3 v) { t.SetPosition(v); }, to, duration);
}

Tween MoveX(Transform& t, float to, float duration) {
    return Axis(t, 0, to, duration, &Transform::Position, &Transform::SetPosition);
}
Tween MoveY(Transform& t, float to, float duration) {
    return Axis(t, 1, to, duration, &Transform::Position, &Transform::SetPosition);
}
Tween MoveZ(Transform& t, float to, float duration) {
    return Axis(t, 2, to, duration, &Transform::Position, &Transform::SetPosition);
}

Tween LocalMove(Transform& t, glm::vec3 to, float duration) {
    return Shortcut<glm::vec3>(
        t, [&t] { return t.LocalPosition(); }, [&t](glm::vec3 v) { t.SetLocalPosition(v); }, to, duration);
}

Tween LocalMoveX(Transform& t, float to, float duration) {
    return Axis(t, 0, to, duration, &Transform::LocalPosition, &Transform::SetLocalPosition);
}
Tween LocalMoveY(Transform& t, float to, float duration) {
    return Axis(t, 1, to, duration, &Transform::LocalPosition, &Transform::SetLocalPosition);
}
Tween LocalMoveZ(Transform& t, float to, float duration) {
    return Axis(t, 2, to, duration, &Transform::LocalPosition, &Transform::SetLocalPosition);
}

Tween Scale(Transform& t, glm::vec3 to, float duration) {
    return Shortcut<glm::vec3>(
        t, [&t] { return t.LocalScale(); }, [&t](glm::vec3 v) { t.SetLocalScale(v); }, to, duration);
}
Tween Scale(Transform& t, float uniform, float duration) {
    return Scale(t, glm::vec3(uniform), duration);
}
Tween LocalScale(Transform& t, glm::vec3 to, float duration) {
    return Scale(t, to, duration);
}
Tween LocalScale(Transform& t, float uniform, float duration) {
    return Scale(t, glm::vec3(uniform), duration);
}

// Fast turns the quaternion way (shortest arc); FastBeyond360 runs through the Euler angles
// themselves, starting from the angles the transform reads back (each in 0..360).
Tween Rotate(Transform& t, glm::vec3 euler, float duration, RotateMode mode) {
    // From y = 350 to y = 10, FastBeyond360 runs back through 340 degrees, while Fast turns 20
    // forward. From 0 to 720 it makes two full turns, where Fast ends where it began.
    if (mode == RotateMode::FastBeyond360) {
        return Shortcut<glm::vec3>(
            t, [&t] { return t.EulerAngles(); }, [&t](glm::vec3 v) { t.SetEulerAngles(v); }, euler, duration);
    }
    return RotateQuaternion(t, math::Euler(euler), duration);
}

Tween LocalRotate(Transform& t, glm::vec3 euler, float duration, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360) {
        return Shortcut<glm::vec3>(
            t, [&t] { return t.LocalEulerAngles(); }, [&t](glm::vec3 v) { t.SetLocalEulerAngles(v); }, euler,
            duration);
    }
    return LocalRotateQuaternion(t, math::Euler(euler), duration);
}

Tween RotateQuaternion(Transform& t, glm::quat to, float duration) {
    return Shortcut<glm::quat>(
        t, [&t] { return t.Rotation(); }, [&t](glm::quat q) { t.SetRotation(q); }, to, duration);
}

Tween LocalRotateQuaternion(Transform& t, glm::quat to, float duration) {
    return Shortcut<glm::quat>(
        t, [&t] { return t.LocalRotation(); }, [&t](glm::quat q) { t.SetLocalRotation(q); }, to, duration);
}

::engine::Sequence Sequence() {
    // The class needs its full name here, because inside Tweens this function hides it.
    return ::engine::Sequence(detail::CurrentTweens().CreateSequence());
}

Tween DelayedCall(float seconds, Callback callback, bool ignoreTimeScale) {
    return Tween(detail::CurrentTweens().CreateCall(seconds, std::move(callback), ignoreTimeScale));
}

int Kill(const Object& target, bool complete) {
    return detail::CurrentTweens().Kill(target, complete);
}

int KillAll(bool complete) {
    return detail::CurrentTweens().KillAll(complete);
}

} // namespace Tweens
} // namespace engine
