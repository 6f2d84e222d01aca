#pragma once
// VacuumController: the vacuum nozzle. While in use its box collider (layer Vacuum) sucks up the
// collectables it touches and its suction effects run. The tool size widens the nozzle, the
// suction box and the air drawn in; the nozzle reaches its largest size at a size value of 200.
//
// Owns: the nozzle's, the suction box's and the drawn air's size.
// Listens to: what TipControllerBase listens to.
// Raises: what TipControllerBase raises; starts and stops its VacuumEffectsController.
#include "engine/physics/Fwd.h"
#include "engine/render/Fwd.h"
#include "game/controllers/Fwd.h"
#include "game/controllers/tip/TipControllerBase.h"

namespace Pelloria::Controllers::Tip {

class VacuumController : public TipControllerBase {
public:
    static constexpr float MIN_X_SIZE = 1.3f;
    static constexpr float MAX_X_SIZE = 6.065f;
    static constexpr float MAX_RADIUS_SIZE = 100.0f;
    static constexpr float PARTICLE_MIN_RADIUS = 1.44f;
    static constexpr float PARTICLE_MAX_RADIUS = 6.4f;
    static constexpr float PARTICLE_MIN_Y_SCALE = 0.01f; // at the largest size
    static constexpr float PARTICLE_MAX_Y_SCALE = 0.2f;  // at the smallest size
    static constexpr int PARTICLE_MIN_EMISSION_RATE = 45;
    static constexpr int PARTICLE_MAX_EMISSION_RATE = 200;

    float m_VacuumSize = 0.0f; // 0..MAX_RADIUS_SIZE
    engine::ObjectRef<engine::SkinnedMeshRenderer> m_SkinnedMeshRenderer;
    engine::ObjectRef<engine::BoxCollider> m_BoxCollider;
    engine::ObjectRef<VacuumEffectsController> m_VacuumEffectsController;
    engine::ObjectRef<engine::ParticleSystem> m_AirParticle;

    VacuumController() { m_ArmType = ArmType::VacuumPipe; }

    void HaveJustStarted() override;
    void HaveJustStopped() override;
    void OnEnergyTankEmpty() override;
    void IncreaseSize(float size) override;
};

} // namespace Pelloria::Controllers::Tip
