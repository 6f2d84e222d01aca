#pragma once
// ArmPieceController: sits on every arm piece and on the tip, and shows the one of its three
// tool-specific looks that matches the arm's active tool. On the tip the looks are the three
// tool heads with their tool tip components and colliders, so switching a look on or off is
// also what decides which tool can touch the field.
//
// A piece applies the arm's tool at its own start (pieces added during play included), then
// follows the arm's OnArmStateChanged; at every Idle it goes back to the cycle's first tool.
//
// Owns: which of its piece's three tool looks is switched on.
// Listens to: the arm's OnArmStateChanged, the level state (Idle).
// Raises: nothing.
#include "engine/core/GameObject.h"
#include "engine/events/Connection.h"
#include "game/controllers/ArmType.h"
#include "game/core/LevelState.h"

namespace Pelloria::Controllers {

class ArmPieceController : public engine::Component {
public:
    engine::ObjectRef<engine::Transform> m_SawBladeArm; // the look shown with the saw blade
    engine::ObjectRef<engine::Transform> m_WaterPipe;   // the look shown with the water pipe
    engine::ObjectRef<engine::Transform> m_VacuumPipe;  // the look shown with the vacuum pipe

    // Subscribes to the arm's and the level controller's events, then shows the arm's tool.
    void Start() override;

    void OnArmStateChanged(ArmType armType); // None changes nothing
    void OnLevelStateChange(const Corvane::Core::LevelState* levelState);

    void ActionSawBladeArm();
    void ActionWaterPipeArm();
    void ActiveVacuumPipeArm();

private:
    engine::ScopedConnection _armStateConnection;
    engine::ScopedConnection _levelStateConnection;
};

} // namespace Pelloria::Controllers
