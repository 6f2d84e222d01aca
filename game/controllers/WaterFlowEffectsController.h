#pragma once
// WaterFlowEffectsController: the water pipe's hose while water runs. On top of its particle
// set it plays the spray, scrolls the water inside the hose ("_WaterFlowSpeed") and ripples both
// the water and the hose ("_Displacement"); stopped, both materials hold zero vectors and the
// spray stops emitting. The materials are shared, so every renderer using them follows.
// SetSize sizes the inner jet's speed range and rate from the tool size (a fraction, 0..1).
//
// Owns: its particle set's play state, the spray and the shared hose and water materials' flow and
//   ripple.
// Listens to: what EffectController listens to; the water pipe starts, stops and sizes it.
// Raises: nothing.
#include "engine/render/Fwd.h"
#include "game/controllers/EffectController.h"

#include <glm/glm.hpp>

#include <memory>

namespace Pelloria::Controllers {

class WaterFlowEffectsController : public EffectController {
public:
    static constexpr const char* WATER_FLOW_SPEED = "_WaterFlowSpeed";
    static constexpr const char* DISPLACEMENT = "_Displacement";

    std::shared_ptr<engine::Material> m_WaterFlowMaterial;
    std::shared_ptr<engine::Material> m_WaterPipeMaterial;
    engine::ObjectRef<engine::ParticleSystem> m_WaterFlowParticle;
    engine::ObjectRef<engine::ParticleSystem> m_WaterFlowParticleInner;
    glm::vec2 m_StartSpeedMin{1.0f, 2.0f}; // jet speed's lower bound at the smallest (x) and largest (y) size
    glm::vec2 m_StartSpeedMax{2.0f, 4.0f}; // jet speed's upper bound at the smallest (x) and largest (y) size
    glm::vec2 m_RateOverTime{20.0f,
                             60.0f}; // jet particles per second at the smallest (x) and largest (y) size

    void StartEffect() override;
    bool StopEffect() override;
    void SetSize(float percentage);

private:
    glm::vec2 _waterFlowSpeedCache{0.1f, -0.36f};
    glm::vec2 _pipeDisplacement{0.05f, 0.3f};
    glm::vec2 _pipeInnerDisplacement{0.08f, 0.15f};
};

} // namespace Pelloria::Controllers
