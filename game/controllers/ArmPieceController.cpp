/*
 * Shows one tool look at a time by switching child objects on and off, driven by the arm's tool
 * changes and by the level's return to Idle. Start makes both subscriptions and then feeds the
 * arm's current tool through the same handler, because the events tell a piece nothing about
 * changes made before it subscribed.
 */
#include "game/controllers/ArmPieceController.h"

#include "game/controllers/ArmController.h"
#include "game/core/LevelControllerBase.h"
#include "game/core/LevelDataManager.h"

namespace Pelloria::Controllers {

namespace {

// An unset or vanished look is skipped, so a piece may carry fewer than three.
void SetShown(const engine::ObjectRef<engine::Transform>& look, bool shown) {
    if (engine::Transform* transform = look.Get()) {
        transform->GetGameObject().SetActive(shown);
    }
}

// The cast gives null both for an absent manager and for one of another type; either way the
// answer is false and the water pipe is the first tool.
bool ForceSawBladeMoodOnEachCycle() {
    const auto* manager =
        dynamic_cast<const LevelDataManager*>(Corvane::Core::LevelDataManagerBase::Instance.Get());
    return manager && manager->ForceSawBladeMoodOnEachCycle();
}

} // namespace

void ArmPieceController::Start() {
    ArmController* arm = ArmController::Instance.Get();
    if (arm) {
        _armStateConnection =
            arm->OnArmStateChanged.Subscribe([this](ArmType armType) { OnArmStateChanged(armType); });
    }
    if (auto* controller = Corvane::Core::LevelControllerBase::Instance.Get()) {
        _levelStateConnection = controller->OnLevelStateChange.Subscribe(
            [this](const Corvane::Core::LevelState* levelState) { OnLevelStateChange(levelState); });
    }
    if (arm) {
        OnArmStateChanged(arm->ActiveArm());
    }
}

void ArmPieceController::OnArmStateChanged(ArmType armType) {
    switch (armType) {
    case ArmType::SawBlade:
        ActionSawBladeArm();
        break;
    case ArmType::WaterPipe:
        ActionWaterPipeArm();
        break;
    case ArmType::VacuumPipe:
        ActiveVacuumPipeArm();
        break;
    case ArmType::None:
        break;
    }
}

void ArmPieceController::OnLevelStateChange(const Corvane::Core::LevelState* levelState) {
    if (levelState != Corvane::Core::LevelStateCollectionBase::Idle) {
        return;
    }
    // The tool is worked out by the same rule ArmController uses rather than read from the arm, so
    // the order in which the Idle listeners run does not matter.
    if (ForceSawBladeMoodOnEachCycle()) {
        ActionSawBladeArm();
    } else {
        ActionWaterPipeArm();
    }
}

void ArmPieceController::ActionSawBladeArm() {
    SetShown(m_WaterPipe, false);
    SetShown(m_SawBladeArm, true);
    SetShown(m_VacuumPipe, false);
}

void ArmPieceController::ActionWaterPipeArm() {
    SetShown(m_SawBladeArm, false);
    SetShown(m_WaterPipe, true);
    SetShown(m_VacuumPipe, false);
}

void ArmPieceController::ActiveVacuumPipeArm() {
    SetShown(m_SawBladeArm, false);
    SetShown(m_WaterPipe, false);
    SetShown(m_VacuumPipe, true);
}

} // namespace Pelloria::Controllers
