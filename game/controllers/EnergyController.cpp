/*
 * Holds a single amount against a capacity and turns its changes into announcements and game
 * reactions. The operations that alter the content clamp or refill it first and then go through
 * InvokeSetEnergyUI, which reports the fraction and, during play, picks a reaction from the active
 * tool. Start subscribes to three sources, and their handlers all end in Refill when they apply.
 * The capacity setters stand apart: they store the number and announce nothing.
 */
#include "game/controllers/EnergyController.h"

#include "engine/tween/Tweens.h"
#include "game/controllers/ArmController.h"
#include "game/controllers/TargetController.h"
#include "game/core/LevelController.h"
#include "game/economy/UpgradeManager.h"
#include "game/ui/SwappingButtonsUIManager.h"

namespace Pelloria::Controllers {

using Corvane::Core::LevelControllerBase;
using Corvane::Core::LevelStateCollectionBase;

void EnergyController::Awake() {
    Instance = this;
}

void EnergyController::Start() {
    if (SwappingButtonsUIManager* button = SwappingButtonsUIManager::Instance.Get()) {
        _armButtonConnection =
            button->OnArmButtonClick.Subscribe([this](ArmType type) { OnArmButtonClick(type); });
    }
    if (LevelControllerBase* level = LevelControllerBase::Instance.Get()) {
        _levelStateConnection = level->OnLevelStateChange.Subscribe(
            [this](const Corvane::Core::LevelState* state) { OnLevelStateChange(state); });
    }
    if (UpgradeManager* upgrades = UpgradeManager::Instance.Get()) {
        _upgradeConnection = upgrades->OnUpgrade.Subscribe([this](UpgradeType type) { OnUpgrade(type); });
    }
    // Pulls the capacity in without waiting for a purchase. With no upgrade manager the handler
    // returns early, and the capacity and content set on the component stay in force.
    OnUpgrade(UpgradeType::Energy);
}

float EnergyController::CurrentEnergyPercentage() const {
    // A tank without capacity reads as empty rather than as 0 / 0.
    return m_MaxEnergyAmount > 0.0f ? m_CurrentEnergyAmount / m_MaxEnergyAmount : 0.0f;
}

// Static, so callers need no tank of their own: it asks whichever one registered last in Awake. A
// missing target or tank gives false.
bool EnergyController::PlayerSteersWithWater() {
    const auto* target = TargetController::Instance.Get();
    const auto* tank = Instance.Get();
    return target && target->IsMoving() && tank && tank->CurrentEnergyAmount() > 0.0f;
}

float EnergyController::GetEnergyConsumeAmount(ArmType armType) const {
    switch (armType) {
    case ArmType::SawBlade:
        return m_SawBladeEnergyConsumptionRate;
    case ArmType::WaterPipe:
        return m_WaterPipeEnergyConsumptionRate;
    case ArmType::VacuumPipe:
        return m_VacuumEnergyConsumptionRate;
    case ArmType::None:
        break;
    }
    return 0.0f;
}

float EnergyController::ClampToCapacity(float amount) const {
    if (amount < 0.0f) {
        return 0.0f;
    }
    return amount > m_MaxEnergyAmount ? m_MaxEnergyAmount : amount;
}

void EnergyController::DecreaseCurrentEnergyAmount(float amount) {
    // Draining 5 from a content of 3 gives -2, which the clamp turns into exactly 0. The tests for
    // an empty tank compare with 0.0f and rely on that.
    m_CurrentEnergyAmount = ClampToCapacity(m_CurrentEnergyAmount - amount);
    InvokeSetEnergyUI();
}

void EnergyController::IncreaseCurrentEnergyAmount(float amount) {
    m_CurrentEnergyAmount = ClampToCapacity(m_CurrentEnergyAmount + amount);
    InvokeSetEnergyUI();
}

void EnergyController::SetCurrentEnergyAmount(float amount) {
    m_CurrentEnergyAmount = ClampToCapacity(amount);
    InvokeSetEnergyUI();
}

void EnergyController::SetMaxEnergyLevel(float amount) {
    // The content is not clamped here, so after lowering the capacity from 100 to 50 a full tank
    // reads as 2.0 until the next change clamps it.
    m_MaxEnergyAmount = amount;
}

void EnergyController::IncreaseMaxEnergyLevel(float amount) {
    m_MaxEnergyAmount += amount;
}

// The offers repeat with every announcement at 40 % or less; the tool-swap button decides
// whether a repeated offer changes anything.
void EnergyController::InvokeSetEnergyUI() {
    const float f = CurrentEnergyPercentage();
    SetEnergyUI.Raise(f);
    const LevelControllerBase* level = LevelControllerBase::Instance.Get();
    // With a capacity of 100, a content of 41 stops here and 40 goes on. Outside Started only the
    // gauge is updated, so the refill at Idle can't trigger a tool change or an empty tank.
    if (f > OFFER_NEXT_TOOL_AT || !level || level->CurrentState() != LevelStateCollectionBase::Started) {
        return;
    }
    const ArmController* arm = ArmController::Instance.Get();
    switch (arm ? arm->ActiveArm() : ArmType::None) {
    case ArmType::SawBlade:
        if (SwappingButtonsUIManager* button = SwappingButtonsUIManager::Instance.Get()) {
            button->ActiveVacuumPipeButton();
        }
        break;
    case ArmType::WaterPipe:
        if (SwappingButtonsUIManager* button = SwappingButtonsUIManager::Instance.Get()) {
            button->ActiveSawBladeButton();
        }
        break;
    case ArmType::VacuumPipe:
        // The vacuum has no next tool to offer, so it reacts only at zero. Steering is blocked at
        // once, while the level state changes after the delay.
        if (f == 0.0f) {
            if (TargetController* target = TargetController::Instance.Get()) {
                target->SetCanMove(false);
            }
            // Captures nothing: the level controller is looked up again when the call comes.
            engine::Tweens::DelayedCall(
                END_CYCLE_DELAY,
                [] {
                    if (Pelloria::Level::LevelController* controller =
                            Pelloria::Level::LevelController::Current()) {
                        controller->SetAppropriateLevelState(false, false);
                    }
                },
                true);
        }
        break;
    case ArmType::None:
        break;
    }
    // Reached for whichever tool is active, None included, after the tool's own reaction. The
    // event is raised again by each further announcement at zero during play.
    if (f == 0.0f) {
        OnEnergyTankEmpty.Raise();
    }
}

void EnergyController::Refill() {
    // A capacity of zero or less gives an empty tank, never a negative content.
    m_CurrentEnergyAmount = m_MaxEnergyAmount > 0.0f ? m_MaxEnergyAmount : 0.0f;
    InvokeSetEnergyUI();
}

void EnergyController::OnArmButtonClick(ArmType /*armType*/) {
    Refill();
}

void EnergyController::OnLevelStateChange(const Corvane::Core::LevelState* levelState) {
    if (levelState == LevelStateCollectionBase::Idle) {
        Refill();
    }
}

void EnergyController::OnUpgrade(UpgradeType upgradeType) {
    const UpgradeManager* upgrades = UpgradeManager::Instance.Get();
    if (upgradeType != UpgradeType::Energy || !upgrades) {
        return;
    }
    const float capacity = upgrades->CurrentEnergyValue();
    // Listeners run before the new capacity is stored, so they must use the value passed to them;
    // MaxEnergyAmount still returns the old one. Refill comes last because it fills up to the
    // stored capacity.
    OnEnergyTankUpgrade.Raise(capacity);
    m_MaxEnergyAmount = capacity;
    Refill();
}

} // namespace Pelloria::Controllers
