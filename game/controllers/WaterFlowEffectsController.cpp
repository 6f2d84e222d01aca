/*
 * Runs the water effect by layering a spray and two shared materials on the base particle set.
 * Start and stop call the base first and then write to the same properties, so each vector set on
 * start is zeroed on stop. SetSize stands apart: it changes only the inner jet and does not look
 * at whether water runs.
 */
#include "game/controllers/WaterFlowEffectsController.h"

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderProperty.h"

#include <algorithm>

namespace Pelloria::Controllers {

namespace {
void SetVector(const std::shared_ptr<engine::Material>& material, const char* property, glm::vec2 value) {
    if (material) {
        material->SetVector(engine::ShaderProperty::ToId(property), {value.x, value.y, 0.0f, 0.0f});
    }
}
} // namespace

void WaterFlowEffectsController::StartEffect() {
    EffectController::StartEffect();
    // Also when already running: the spray and the materials are put right again.
    if (auto* spray = m_WaterFlowParticle.Get(); spray && !spray->IsEmitting()) {
        spray->Play();
    }
    SetVector(m_WaterFlowMaterial, WATER_FLOW_SPEED, _waterFlowSpeedCache);
    SetVector(m_WaterFlowMaterial, DISPLACEMENT, _pipeInnerDisplacement);
    SetVector(m_WaterPipeMaterial, DISPLACEMENT, _pipeDisplacement);
}

bool WaterFlowEffectsController::StopEffect() {
    // A false from the base leaves the spray and the materials untouched.
    if (!EffectController::StopEffect()) {
        return false;
    }
    if (auto* spray = m_WaterFlowParticle.Get()) {
        spray->Stop(true, engine::ParticleStopBehavior::StopEmitting);
    }
    SetVector(m_WaterFlowMaterial, WATER_FLOW_SPEED, glm::vec2(0.0f));
    SetVector(m_WaterFlowMaterial, DISPLACEMENT, glm::vec2(0.0f));
    SetVector(m_WaterPipeMaterial, DISPLACEMENT, glm::vec2(0.0f));
    return true;
}

void WaterFlowEffectsController::SetSize(float percentage) {
    auto* jet = m_WaterFlowParticleInner.Get();
    if (!jet) {
        return;
    }
    const float p = std::clamp(percentage, 0.0f, 1.0f);
    // Both bounds move with the same fraction: with the default ranges, 0.5 gives speeds 1.5..3
    // and 40 particles per second.
    const float low = m_StartSpeedMin.x + p * (m_StartSpeedMin.y - m_StartSpeedMin.x);
    const float high = m_StartSpeedMax.x + p * (m_StartSpeedMax.y - m_StartSpeedMax.x);
    jet->Main.StartSpeed = engine::ParticleValue::Between(low, high);
    jet->Emission.RateOverTime = m_RateOverTime.x + p * (m_RateOverTime.y - m_RateOverTime.x);
}

} // namespace Pelloria::Controllers
