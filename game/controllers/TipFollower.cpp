/*
 * Moves an object after the arm's tip in partial steps. Start takes the tip and the resting ToMin,
 * then Update or LateUpdate runs Move, which remaps the tip's position and closes part of the gap.
 * ArmStateChange works beside this by easing ToMin, which Move reads afresh on each run.
 */
#include "game/controllers/TipFollower.h"

#include "engine/time/Time.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tweens.h"
#include "game/controllers/ArmController.h"

#include <algorithm>

using Pelloria::Controllers::ArmController;
using Pelloria::Controllers::ArmType;

void TipFollower::Awake() {
    Instance = this;
}

void TipFollower::Start() {
    // Recorded before subscribing, because every later easing ends at this value.
    _previousToMin = ToMin;
    _transform = &GetTransform();
    if (ArmController* arm = ArmController::Instance.Get()) {
        _armConnection = arm->OnArmStateChanged.Subscribe([this](ArmType type) { ArmStateChange(type); });
        _objectToFollow = arm->Tip();
    }
}

void TipFollower::Update() {
    if (m_UpdateTime == UpdateTime::OnFrame) {
        Move();
    }
}

void TipFollower::LateUpdate() {
    if (m_UpdateTime == UpdateTime::AfterFrame) {
        Move();
    }
}

void TipFollower::Move() {
    const engine::Transform* tip = _objectToFollow.Get();
    engine::Transform* self = _transform.Get();
    if (!tip || !self) {
        return;
    }
    const glm::vec3 tipPos = tip->Position();
    // The share of the gap closed this frame: 0.02 s at speed 5 gives 0.1, and a 0.5 s frame is
    // capped at 1 so it lands on the goal instead of overshooting.
    const float k = std::clamp(engine::Time::DeltaTime() * m_Speed, 0.0f, 1.0f);

    // With ToMin at -4, ranges 0..10 and a linear curve, a tip at z 5 gives -4 + 14 * 0.5 = 3; a
    // ToMin above m_ToZPos.x has no effect.
    const float zWanted =
        CalculateOffset(tipPos.z, m_FromZPos.x, m_FromZPos.y, std::min(ToMin, m_ToZPos.x), m_ToZPos.y);
    const float yWanted = CalculateOffset(tipPos.z, m_FromZPos.x, m_FromZPos.y, m_ToYPos.x, m_ToYPos.y);
    glm::vec3 pos = self->Position();
    pos.y += (yWanted - pos.y) * k;
    pos.z += (zWanted - pos.z) * k;

    // At exactly 0 the tip is in neither half, so x stays where it is.
    if (m_CanMoveHorizontally && tipPos.x != 0.0f) {
        // The left half mirrors the right: every limit negated.
        const float sign = tipPos.x > 0.0f ? 1.0f : -1.0f;
        const float xWanted =
            CalculateOffset(tipPos.x, sign * m_HorizontalLimitTarget.x, sign * m_HorizontalLimitTarget.y,
                            sign * m_HorizontalLimit.x, sign * m_HorizontalLimit.y);
        pos.x += (xWanted - pos.x) * k;
    }
    self->SetPosition(pos);
}

float TipFollower::CalculateOffset(float value, float fromMin, float fromMax, float toMin,
                                   float toMax) const {
    // Negated limits work too: -0.5 in 0..-1 is -0.5 / -1 = 0.5.
    const float t =
        fromMin == fromMax ? 0.0f : std::clamp((value - fromMin) / (fromMax - fromMin), 0.0f, 1.0f);
    const float c = std::clamp(m_RemapCurve.Evaluate(t), 0.0f, 1.0f);
    return toMin + (toMax - toMin) * c;
}

// A newer tool announcement replaces the easing still running, so only one tween writes ToMin.
void TipFollower::ArmStateChange(ArmType /*armType*/) {
    _toMinTween.Kill();
    _toMinTween =
        engine::Tweens::Value(ToMin, _previousToMin, TO_MIN_TWEEN_DURATION, [this](float v) { ToMin = v; });
    _toMinTween.SetLink(GetGameObject());
}
