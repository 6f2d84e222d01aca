/*
 * Spins and resizes the blade. IsBeingRunning turns it a little on every call, while IncreaseSize
 * stores the new scale and plays two chained tweens, out and back.
 */
#include "game/controllers/tip/SawBladeController.h"

#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace Pelloria::Controllers::Tip {

float SawBladeController::GetFinsColliderRadius() const {
    const auto* collider = m_SphereCollider.Get();
    return collider ? collider->Radius() : 0.0f;
}

void SawBladeController::Awake() {
    Instance = this;
}

void SawBladeController::IsBeingRunning() {
    engine::Transform* blade = m_Blade.Get();
    // A zero axis has no direction to normalize, so the blade is left unturned.
    if (!blade || glm::length(m_RotationAxis) == 0.0f) {
        return;
    }
    const float degrees = m_RotateSpeed * engine::Time::DeltaTime();
    // Multiplying on the right turns about the blade's own axis; 720 degrees per second over 0.02
    // s adds 14.4 degrees.
    blade->SetLocalRotation(blade->LocalRotation() *
                            glm::angleAxis(glm::radians(degrees), glm::normalize(m_RotationAxis)));
}

void SawBladeController::IncreaseSize(float size) {
    // With a maximum of 1.5, size 50 gives 1 + 0.5 * 0.5 = 1.25.
    m_BladeRadius = 1.0f + std::clamp(size / 100.0f, 0.0f, 1.0f) * (m_MaxBladeSize - 1.0f);
    engine::Transform* blade = m_Blade.Get();
    if (!blade) {
        return;
    }
    // A pulse: 30 % past the new size and back, 0.05 s each way.
    const glm::vec3 scale{m_BladeRadius, m_BladeRadius, blade->LocalScale().z};
    // The callback runs later, so it holds a reference it can test instead of a raw pointer.
    engine::ObjectRef<engine::Transform> target = blade;
    engine::Tweens::Scale(*blade, scale * 1.3f, 0.05f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([target, scale] {
            if (engine::Transform* t = target.Get()) {
                engine::Tweens::Scale(*t, scale, 0.05f).SetEase(engine::Ease::Linear);
            }
        });
}

} // namespace Pelloria::Controllers::Tip
