/*
 * Places the camera at the live virtual camera's pose in LateUpdate, mixing in a saved pose while
 * a blend runs. A change of live view first settles between blend and cut; the pose is then read,
 * weighted and written, and kept as the start for a later blend.
 */
#include "engine/render/CameraBrain.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

namespace {
float Weight(CameraBlendStyle style, float t) {
    switch (style) {
    case CameraBlendStyle::Linear:
        return t;
    case CameraBlendStyle::EaseInOut:
        // Flat at both ends, so the view starts and stops gently: a t of 0.25 gives 0.0625 × 2.5 =
        // 0.156.
        return t * t * (3.0f - 2.0f * t);
    case CameraBlendStyle::Cut:
        break;
    }
    return 1.0f;
}
} // namespace

float CameraBrain::BlendProgress() const {
    if (!_blending || _blendDuration <= 0.0f) {
        return 1.0f;
    }
    return std::clamp(_blendElapsed / _blendDuration, 0.0f, 1.0f);
}

void CameraBrain::LateUpdate() {
    VirtualCamera* live = VirtualCamera::Live();
    if (live != _live.Get()) {
        const bool blend =
            live && _hasShown && DefaultBlendTime > 0.0f && DefaultBlendStyle != CameraBlendStyle::Cut;
        _blending = blend;
        if (blend) {
            _from = _shown;
            _blendElapsed = 0.0f;
            // Copied so that later edits to the defaults leave the running blend alone.
            _blendDuration = DefaultBlendTime;
            _blendStyle = DefaultBlendStyle;
        }
        _live = live;
    }
    // A missing live view leaves _shown intact, so the next one can still blend from it.
    if (!live) {
        _blending = false;
        return;
    }

    CameraPose pose = live->Pose();
    if (_blending) {
        _blendElapsed += IgnoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        const float t = std::clamp(_blendElapsed / _blendDuration, 0.0f, 1.0f);
        const float w = Weight(_blendStyle, t);
        pose.Position = glm::mix(_from.Position, pose.Position, w);
        pose.Rotation = glm::slerp(_from.Rotation, pose.Rotation, w);
        pose.FieldOfView = glm::mix(_from.FieldOfView, pose.FieldOfView, w);
        if (t >= 1.0f) {
            _blending = false;
        }
    }

    GetTransform().SetPositionAndRotation(pose.Position, pose.Rotation);
    if (auto* camera = GetComponent<Camera>()) {
        camera->FieldOfView = pose.FieldOfView;
    }
    _shown = pose;
    _hasShown = true;
}

} // namespace engine
