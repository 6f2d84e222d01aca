/*
 * Decides each frame whether a tool runs and charges the tank for it. Update asks CanBeUsed first,
 * then UseEnergy, and calls IsBeingRunning only if both agree. Both checks also end a running tool
 * when they fail, so they are not plain queries. IsBeingUsed remembers the state between frames
 * and makes the start and stop steps fire on changes only.
 */
#include "game/controllers/tip/TipControllerBase.h"

#include "engine/time/Time.h"
#include "game/controllers/ArmController.h"
#include "game/controllers/EnergyController.h"
#include "game/controllers/TargetController.h"
#include "game/core/CVMasterAudio.h"
#include "game/core/LevelControllerBase.h"
#include "game/economy/UpgradeManager.h"

namespace Pelloria::Controllers::Tip {

using Corvane::Core::CVMasterAudio;

void TipControllerBase::Start() {
    if (auto* tank = EnergyController::Instance.Get()) {
        _tankEmptyConnection = tank->OnEnergyTankEmpty.Subscribe([this] { OnEnergyTankEmpty(); });
    }
    if (auto* upgrades = UpgradeManager::Instance.Get()) {
        _upgradeConnection =
            upgrades->OnUpgrade.Subscribe([this](UpgradeType upgradeType) { OnUpgrade(upgradeType); });
    }
    // Applies the size already owned, since the subscription only reports later upgrades; without
    // an upgrade manager nothing is resized.
    OnUpgrade(UpgradeType::Size);
}

void TipControllerBase::Update() {
    if (CanBeUsed() && UseEnergy()) {
        IsBeingRunning();
    }
}

bool TipControllerBase::CanBeUsed() {
    auto* level = Corvane::Core::LevelControllerBase::Instance.Get();
    auto* arm = ArmController::Instance.Get();
    auto* tank = EnergyController::Instance.Get();
    const bool usable = level && level->CurrentState() == Corvane::Core::LevelStateCollectionBase::Started &&
                        arm && arm->ActiveArm() == m_ArmType && tank && tank->CurrentEnergyAmount() != 0.0f;
    if (usable) {
        return true;
    }
    if (IsBeingUsed) {
        HaveJustStopped();
    }
    return false;
}

bool TipControllerBase::UseEnergy() {
    auto* target = TargetController::Instance.Get();
    auto* tank = EnergyController::Instance.Get();
    if (!target || !target->IsMoving() || !tank) {
        if (IsBeingUsed) {
            HaveJustStopped();
        }
        return false;
    }
    // The tank clamps, announces, and may raise its empty event inside this call.
    const float rate = tank->GetEnergyConsumeAmount(m_ArmType);
    // The factor 50 makes the rate an amount per 0.02 s: a rate of 0.1 drains 5 per second at any
    // frame rate.
    tank->DecreaseCurrentEnergyAmount(rate * engine::Time::DeltaTime() * 50.0f);
    if (!IsBeingUsed) {
        HaveJustStarted();
    }
    return true;
}

void TipControllerBase::HaveJustStarted() {
    IsBeingUsed = true;
    if (m_HasLoopStart) {
        CVMasterAudio::PlayChainAudio(m_StartSFX, m_LoopSFX, 0.0f);
    } else {
        CVMasterAudio::Play(m_LoopSFX, 1.0f);
    }
    if (m_HasLoopStop) {
        CVMasterAudio::Stop(m_StopSFX);
    }
}

// Overrides must call this base step: if IsBeingUsed stayed true, the failing checks would stop
// the tool again every frame.
void TipControllerBase::HaveJustStopped() {
    IsBeingUsed = false;
    if (m_HasLoopStart) {
        CVMasterAudio::Stop(m_StartSFX);
    }
    CVMasterAudio::Stop(m_LoopSFX);
    if (m_HasLoopStop) {
        CVMasterAudio::Play(m_StopSFX, 1.0f);
    }
}

void TipControllerBase::OnUpgrade(UpgradeType upgradeType) {
    if (upgradeType != UpgradeType::Size) {
        return;
    }
    if (auto* upgrades = UpgradeManager::Instance.Get()) {
        IncreaseSize(upgrades->CurrentSizeValue());
    }
}

} // namespace Pelloria::Controllers::Tip
