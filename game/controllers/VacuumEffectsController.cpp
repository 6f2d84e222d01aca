/*
 * Sets and clears the hose material's ripple around the base effect, which runs first in both
 * directions; a missing material is skipped.
 */
#include "game/controllers/VacuumEffectsController.h"

#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"

namespace Pelloria::Controllers {

void VacuumEffectsController::StartEffect() {
    EffectController::StartEffect();
    if (m_VacuumFlowMaterial) {
        m_VacuumFlowMaterial->SetVector(engine::ShaderProperty::ToId(DISPLACEMENT),
                                        {_pipeDisplacement.x, _pipeDisplacement.y, 0.0f, 0.0f});
    }
}

bool VacuumEffectsController::StopEffect() {
    // When the base reports false, the ripple is left as it is and the caller gets false too.
    if (!EffectController::StopEffect()) {
        return false;
    }
    if (m_VacuumFlowMaterial) {
        m_VacuumFlowMaterial->SetVector(engine::ShaderProperty::ToId(DISPLACEMENT), glm::vec4(0.0f));
    }
    return true;
}

} // namespace Pelloria::Controllers
