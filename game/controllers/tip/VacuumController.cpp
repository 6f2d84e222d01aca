/*
 * Couples the vacuum tool to its suction effects and its size. Starting and stopping run the base
 * step first, then the effects; an empty tank stops the effects directly. IncreaseSize turns one
 * value into a fraction that the box and the air share, and skips each part that is absent.
 */
#include "game/controllers/tip/VacuumController.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/controllers/VacuumEffectsController.h"

#include <algorithm>

namespace Pelloria::Controllers::Tip {

void VacuumController::HaveJustStarted() {
    TipControllerBase::HaveJustStarted();
    if (auto* effects = m_VacuumEffectsController.Get()) {
        effects->StartEffect();
    }
}

void VacuumController::HaveJustStopped() {
    TipControllerBase::HaveJustStopped();
    if (auto* effects = m_VacuumEffectsController.Get()) {
        effects->StopEffect();
    }
}

void VacuumController::OnEnergyTankEmpty() {
    if (auto* effects = m_VacuumEffectsController.Get()) {
        effects->StopEffect();
    }
}

void VacuumController::IncreaseSize(float size) {
    // Half the size value is the blend weight: 60 gives 30 and a fraction of 0.3, while 200 and
    // above give 100 and 1.
    m_VacuumSize = std::clamp(size * 0.5f, 0.0f, MAX_RADIUS_SIZE);
    const float x = std::clamp(m_VacuumSize / 100.0f, 0.0f, 1.0f);
    if (auto* nozzle = m_SkinnedMeshRenderer.Get()) {
        nozzle->SetBlendShapeWeight(0, m_VacuumSize);
    }
    if (auto* box = m_BoxCollider.Get()) {
        box->SetSize({MIN_X_SIZE + x * (MAX_X_SIZE - MIN_X_SIZE), 5.58f, 2.2f});
    }
    if (auto* air = m_AirParticle.Get()) {
        air->Shape.Radius = PARTICLE_MIN_RADIUS + x * (PARTICLE_MAX_RADIUS - PARTICLE_MIN_RADIUS);
        // The air's height shrinks as its radius grows: at 0.3 the radius is 2.928 and the y scale
        // 0.143.
        air->Shape.Scale = {1.0f, PARTICLE_MAX_Y_SCALE - x * (PARTICLE_MAX_Y_SCALE - PARTICLE_MIN_Y_SCALE),
                            1.0f};
        air->Emission.RateOverTime =
            static_cast<float>(PARTICLE_MIN_EMISSION_RATE) +
            x * static_cast<float>(PARTICLE_MAX_EMISSION_RATE - PARTICLE_MIN_EMISSION_RATE);
    }
}

} // namespace Pelloria::Controllers::Tip
