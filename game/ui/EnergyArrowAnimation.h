#pragma once
// EnergyArrowAnimation: after each tank upgrade the arrow switches on, points at the tank once
// and switches off again.
//
// Owns: its arrow's animation.
// Listens to: the tank's OnEnergyTankUpgrade.
// Raises: nothing.
#include "engine/events/Connection.h"
#include "game/ui/ArrowAnimation.h"

class EnergyArrowAnimation : public ArrowAnimation {
public:
    void Start() override; // follows the tank's upgrades

    void OnEnergyTankUpgrade(float capacity);

protected:
    void OnMoveAnimComplete() override; // the arrow switches off

private:
    engine::ScopedConnection _tankUpgradeConnection;
};
