#include "game/farm_land/GrassFieldController.h"

#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/controllers/ArmController.h"
#include "game/controllers/ChainIK.h"
#include "game/controllers/EnergyController.h"
#include "game/controllers/tip/SawBladeController.h"
#include "game/core/LevelController.h"
#include "game/economy/UpgradeManager.h"
#include "game/farm_land/Collectable.h"
#include "game/farm_land/CollectableValue.h"
#include "game/farm_land/CollectablesManager.h"
#include "game/ui/SwappingButtonsUIManager.h"

#include <algorithm>
#include <memory>

namespace Pelloria::Controllers {

using Corvane::Core::LevelStateCollectionBase;

void GrassFieldController::Awake() {
    Instance = this;
}

void GrassFieldController::Start() {
    _doUpdateInVacuumMood = true;
    _flag = true;
    _doUpdateInSawMood = true;
    auto* carpet = m_ParticleSystem.Get();
    _totalParticleNum = carpet ? carpet->MaxParticles() : 0;
    // m_MoneyAmount is at least 1 by design; a smaller value is read as 1 rather than divided by.
    _noOfParticleToCutToSpawnMoney = _totalParticleNum / std::max<std::int32_t>(1, m_MoneyAmount);
    _remainingParticle = _totalParticleNum;
    _bundleValue.reset();
    if (m_BundleValue > 0) {
        auto value = std::make_shared<Plant_Data::CollectableValue>();
        value->m_Value = m_BundleValue;
        _bundleValue = std::move(value);
    }
    if (auto* level = Corvane::Core::LevelControllerBase::Instance.Get()) {
        _levelStateConnection = level->OnLevelStateChange.Subscribe(
            [this](const Corvane::Core::LevelState* state) { OnLevelStateChange(state); });
    }
    if (auto* tank = EnergyController::Instance.Get()) {
        _tankEmptyConnection = tank->OnEnergyTankEmpty.Subscribe([this] { OnEnergyTankEmpty(); });
    }
}

void GrassFieldController::OnLevelStateChange(const Corvane::Core::LevelState* levelState) {
    SetCollision(levelState == LevelStateCollectionBase::Started);
    if (levelState == LevelStateCollectionBase::Started) {
        _bladesAtCycleStart = ParticleCount();
    } else if (levelState == Pelloria::Level::LevelStateCollection::CycleEnd && Stranded()) {
        Regrow();
    }
}

bool GrassFieldController::Stranded() const {
    const auto* upgrades = UpgradeManager::Instance.Get();
    const std::int32_t live = ParticleCount();
    // Cut blades short of a bundle are not owed; a whole bundle owed comes with the next saw.
    const bool bundleOwed = _remainingParticle - live >= _noOfParticleToCutToSpawnMoney;
    return m_SpawnMoney && _doUpdateInSawMood && _bladesAtCycleStart >= 0 && live == _bladesAtCycleStart &&
           !bundleOwed && upgrades && upgrades->NextLengthTierUnaffordable();
}

void GrassFieldController::Regrow() {
    auto* carpet = m_ParticleSystem.Get();
    if (!carpet) {
        return;
    }
    // Stop clears without reseeding (Clear would reseed), so the new blades continue the
    // generator that laid the first carpet.
    carpet->Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
    carpet->Emit(_totalParticleNum);
    _remainingParticle = carpet->ParticleCount();
}

// Nothing in this class turns collision back on until the next Started notification.
void GrassFieldController::OnEnergyTankEmpty() {
    SetCollision(false);
}

void GrassFieldController::SetCollision(bool enabled) {
    if (auto* carpet = m_ParticleSystem.Get()) {
        carpet->Collision.Enabled = enabled;
    }
}

std::int32_t GrassFieldController::ParticleCount() const {
    const auto* carpet = m_ParticleSystem.Get();
    return carpet ? carpet->ParticleCount() : 0;
}

void GrassFieldController::PlayParticle() {
    for (const auto& ref : m_ParticleSystems) {
        if (auto* particles = ref.Get()) {
            particles->Play();
        }
    }
}

void GrassFieldController::Update() {
    auto* arm = ArmController::Instance.Get();
    if (!arm) {
        return;
    }
    switch (arm->ActiveArm()) {
    case ArmType::VacuumPipe:
        if (_doUpdateInVacuumMood) {
            UpdateInVacuumMood();
        }
        break;
    case ArmType::SawBlade:
        if (_doUpdateInSawMood && m_SpawnMoney) {
            UpdateInSawMood();
        }
        break;
    default:
        break;
    }
}

void GrassFieldController::UpdateInVacuumMood() {
    auto* level = Pelloria::Level::LevelController::Current();
    if (_noOfParticleCollected == m_MoneyAmount) {
        // The completion comes from a running cycle. The last bundle may be counted only after
        // the cycle has ended (a dry tank's end comes 0.25 s on, the count when the bundle
        // starts up the arm): it is then asked for when the vacuum is next in hand in play.
        if (!level || level->CurrentState() != LevelStateCollectionBase::Started) {
            return;
        }
        _doUpdateInVacuumMood = false;
        level->OweCompletion(); // a tank running dry in the next 0.2 s must not end the cycle
        PlayParticle();
        if (auto* arm = ArmController::Instance.Get(); arm && arm->IK()) {
            arm->IK()->GetInside(nullptr);
        }
        // Linked to this object: the call dies with it.
        engine::Tweens::DelayedCall(
            0.2f,
            [this] {
                auto* controller = Pelloria::Level::LevelController::Current();
                if (controller) {
                    controller->SetAppropriateLevelState(false, true);
                }
                if (!controller || controller->CurrentState() != LevelStateCollectionBase::Completed) {
                    _doUpdateInVacuumMood = true; // refused: asked again in play
                }
            },
            true)
            .SetLink(GetGameObject());
    } else if (_noOfParticleCollected == _numberOfParticleSpawned) {
        // Asked every frame while it holds; the level controller acts only while Started.
        if (level) {
            level->SetAppropriateLevelState(true, false);
        }
    }
}

void GrassFieldController::UpdateInSawMood() {
    if (!m_ParticleSystem) {
        return;
    }
    const std::int32_t live = ParticleCount();
    if (live == 0 && _flag) {
        _flag = false; // the carpet has not been emitted yet
        return;
    }
    if (_remainingParticle - live >= _noOfParticleToCutToSpawnMoney) {
        auto* saw = Tip::SawBladeController::Instance.Get();
        auto* collectables = ::CollectablesManager::Instance.Get();
        if (saw && collectables) {
            _remainingParticle -= _noOfParticleToCutToSpawnMoney;
            for (Collectable* bundle : collectables->SpawnCollectibles(
                     1, saw->GetTransform().Position(), Pelloria::FarmLand::TreeCollectablesType::Regular,
                     nullptr)) {
                if (_bundleValue) {
                    bundle->m_Value = _bundleValue;
                }
            }
            ++_numberOfParticleSpawned;
        }
    }
    if (_numberOfParticleSpawned == m_MoneyAmount) {
        if (SwappingButtonsUIManager* button = SwappingButtonsUIManager::Instance.Get()) {
            button->ActiveVacuumPipeButton();
        }
        _doUpdateInSawMood = false;
    }
}

} // namespace Pelloria::Controllers
