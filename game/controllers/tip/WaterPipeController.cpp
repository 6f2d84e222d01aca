/*
 * Switches the water effects on and off with the tool's use, and turns one tool size into the
 * scale of the head, the spray colliders and the jet. Starting and stopping run the base step
 * first, then reach the effects; an empty tank stops only the effects here. IncreaseSize stores
 * the new head scale and then drives the two private helpers. The linked objects are optional: a
 * missing one only skips its own share.
 */
#include "game/controllers/tip/WaterPipeController.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tweens.h"
#include "game/controllers/WaterFlowEffectsController.h"
#include "game/core/VibrationController.h"

#include <algorithm>

namespace Pelloria::Controllers::Tip {

void WaterPipeController::Awake() {
    Instance = this;
}

float WaterPipeController::ColliderOffset() const {
    const glm::vec3 point{m_BoxColliderPos.x, m_BoxColliderPos.y, 0.0f};
    const auto* box = m_BoxCollider.Get();
    const float halfHeight = box ? box->Size().y * 0.5f : 0.0f;
    return glm::distance(GetTransform().Position(), point) + halfHeight;
}

void WaterPipeController::Update() {
    TipControllerBase::Update();
    if (IsBeingUsed) {
        Corvane::Utilities::VibrationController::PlayLightTrigger(false);
    }
}

void WaterPipeController::HaveJustStarted() {
    TipControllerBase::HaveJustStarted();
    if (auto* effects = m_WaterFlowEffectsController.Get()) {
        effects->StartEffect();
    }
}

void WaterPipeController::HaveJustStopped() {
    TipControllerBase::HaveJustStopped();
    if (auto* effects = m_WaterFlowEffectsController.Get()) {
        effects->StopEffect();
    }
}

void WaterPipeController::OnEnergyTankEmpty() {
    if (auto* effects = m_WaterFlowEffectsController.Get()) {
        effects->StopEffect();
    }
}

void WaterPipeController::IncreaseSize(float size) {
    const float percentage = size / 100.0f;
    // Clamping keeps the head inside its limits: with the default 0.8 and 2.4, size 50 gives 0.8 +
    // 0.5 * 1.6 = 1.6, and size 150 gives 2.4. It must be set before IncreaseHosePipeSie, which
    // reads it.
    m_HushPipeSize =
        m_SprinklerHeadSizeLimit.x +
        std::clamp(percentage, 0.0f, 1.0f) * (m_SprinklerHeadSizeLimit.y - m_SprinklerHeadSizeLimit.x);
    IncreaseHosePipeSie();
    if (auto* effects = m_WaterFlowEffectsController.Get()) {
        // The effects get the unclamped fraction, so size 150 arrives as 1.5.
        effects->SetSize(percentage);
    }
    SetUpSpColliderSize(percentage);
}

void WaterPipeController::IncreaseHosePipeSie() {
    engine::Transform* head = m_HushPipe.Get();
    if (!head) {
        return;
    }
    const glm::vec3 scale = glm::vec3(1.0f) * m_HushPipeSize;
    engine::ObjectRef<engine::Transform> target = head;
    // The head overshoots to 1.3 times its new scale and then settles: 1.6 swells to 2.08 and
    // returns, 0.05 s each way. The callback holds an ObjectRef and checks it again, because the
    // head may be gone when the first tween ends.
    engine::Tweens::Scale(*head, scale * 1.3f, 0.05f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([target, scale] {
            if (engine::Transform* t = target.Get()) {
                engine::Tweens::Scale(*t, scale, 0.05f).SetEase(engine::Ease::Linear);
            }
        });
}

void WaterPipeController::SetUpSpColliderSize(float percentage) {
    const float p = std::clamp(percentage, 0.0f, 1.0f);
    if (auto* sphere = m_SphereCollider.Get()) {
        sphere->SetRadius(SP_COLLIDER_MIN_RADIUS + p * (SP_COLLIDER_MAX_RADIUS - SP_COLLIDER_MIN_RADIUS));
    }
    if (auto* box = m_BoxCollider.Get()) {
        box->SetSize(m_BoxColliderWidthMin + (m_BoxColliderWidthMax - m_BoxColliderWidthMin) * p);
        glm::vec3 center = box->Center();
        // Only the height moves; the centre's x and z stay as they were.
        center.y = m_BoxColliderPos.x + p * (m_BoxColliderPos.y - m_BoxColliderPos.x);
        box->SetCenter(center);
    }
}

} // namespace Pelloria::Controllers::Tip
