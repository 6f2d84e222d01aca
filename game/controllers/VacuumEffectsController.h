#pragma once
// VacuumEffectsController: the vacuum hose while it sucks. On top of its particle set it ripples
// the hose's shared material ("_Displacement"); stopped, the ripple is a zero vector.
//
// Owns: its particle set's play state and the hose material's ripple.
// Listens to: what EffectController listens to; the vacuum tip starts and stops it.
// Raises: nothing.
#include "engine/render/Fwd.h"
#include "game/controllers/EffectController.h"

#include <glm/glm.hpp>

#include <memory>

namespace Pelloria::Controllers {

class VacuumEffectsController : public EffectController {
public:
    static constexpr const char* DISPLACEMENT = "_Displacement";

    std::shared_ptr<engine::Material> m_VacuumFlowMaterial;

    void StartEffect() override;
    bool StopEffect() override;

private:
    glm::vec2 _pipeDisplacement{0.05f, 0.3f};
};

} // namespace Pelloria::Controllers
