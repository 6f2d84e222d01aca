/*
 * Ties the inherited arrow animation to the tank's upgrade event: the handler switches the arrow's
 * object on and calls Move, and OnMoveAnimComplete switches it off.
 */
#include "game/ui/EnergyArrowAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/controllers/EnergyController.h"

void EnergyArrowAnimation::Start() {
    if (auto* tank = Pelloria::Controllers::EnergyController::Instance.Get()) {
        _tankUpgradeConnection =
            tank->OnEnergyTankUpgrade.Subscribe([this](float capacity) { OnEnergyTankUpgrade(capacity); });
    }
}

// The capacity is ignored, as every upgrade plays the same hint. The object is activated before
// Move, so the arrow is already active when its animation begins.
void EnergyArrowAnimation::OnEnergyTankUpgrade(float /*capacity*/) {
    if (engine::RectTransform* arrow = m_Arrow.Get()) {
        arrow->GetGameObject().SetActive(true);
    }
    Move();
}

void EnergyArrowAnimation::OnMoveAnimComplete() {
    if (engine::RectTransform* arrow = m_Arrow.Get()) {
        arrow->GetGameObject().SetActive(false);
    }
}
