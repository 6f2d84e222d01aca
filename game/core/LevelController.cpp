#include "game/core/LevelController.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/store/Store.h"
#include "game/controllers/ArmController.h"
#include "game/core/CVMasterAudio.h"
#include "game/economy/UpgradeManager.h"
#include "game/farm_land/FarmLandManager.h"

#include <fmt/format.h>

#include <limits>

namespace Pelloria::Level {

using Corvane::Core::LevelStateCollectionBase;

void LevelController::Awake() {
    LevelControllerBase::Awake();
    engine::Store& store = engine::Store::Current();
    _firstTimePlaying = store.GetInt(FIRST_PLAY_COMPLETED, 0) == 0;
    _currentCycleNumber = store.GetInt(CYCLE_NUMBER, 1);
    if (_currentCycleNumber < 1) {
        engine::Log::Warning(fmt::format("save: key '{}' holds {}, below cycle 1; starting at cycle 1",
                                         CYCLE_NUMBER, _currentCycleNumber));
        _currentCycleNumber = 1;
    }
}

void LevelController::SetCurrentLevelState(const LevelState* levelState) {
    // What every listener stores for the change (the next level, a reward owed, the field) is
    // committed together: a game that stops here resumes before the change or after all of it.
    engine::Store& store = engine::Store::Current();
    engine::Store::Batch batch(store);
    if (levelState != LevelStateCollectionBase::Started) {
        _completionOwed = false;
    }
    LevelControllerBase::SetCurrentLevelState(levelState);

    const bool cycleEnd = levelState == LevelStateCollection::CycleEnd;
    const bool completed = levelState == LevelStateCollectionBase::Completed;
    if (cycleEnd || completed || levelState == LevelStateCollectionBase::Failed) {
        store.SetInt(FIRST_PLAY_COMPLETED, 1);
        _firstTimePlaying = false;
    }
    if (completed) {
        Corvane::Core::CVMasterAudio::Play(m_LevelCompletedSFX, 1.0f);
    }
    // A stored count at the very top of the range stays there rather than overflowing.
    if (cycleEnd && _currentCycleNumber < std::numeric_limits<int>::max()) {
        ++_currentCycleNumber;
    }
    if (completed) {
        _currentCycleNumber = 1;
    }
    store.SetInt(CYCLE_NUMBER, _currentCycleNumber);
}

void LevelController::OweCompletion() {
    _completionOwed = CurrentState() == LevelStateCollectionBase::Started;
}

void LevelController::SetAppropriateLevelState(bool forceCycleEnd, bool forceLevelComplete) {
    if (CurrentState() != LevelStateCollectionBase::Started) {
        return;
    }
    if (_completionOwed) {
        if (forceLevelComplete) {
            _completionOwed = false;
            SetCurrentLevelState(LevelStateCollectionBase::Completed); // the stored tiers stay
        }
        return;
    }
    // A cycle only ever ends while the vacuum pipe is in use.
    const auto* arm = Controllers::ArmController::Instance.Get();
    if (!arm || arm->ActiveArm() != Controllers::ArmType::VacuumPipe) {
        return;
    }
    if (forceCycleEnd) {
        SetCurrentLevelState(LevelStateCollection::CycleEnd);
        return;
    }
    if (forceLevelComplete) {
        SetCurrentLevelState(LevelStateCollectionBase::Completed); // the stored tiers stay
        return;
    }
    const auto* field = FarmLand::FarmLandManager::Instance.Get();
    if (field && field->m_IsAllLandFarmed) {
        engine::Store::Batch batch(engine::Store::Current()); // the tiers go with the level's advance
        // The next level starts every upgrade at tier 0 again.
        if (auto* upgrades = UpgradeManager::Instance.Get()) {
            upgrades->DeleteUpgradeData();
        }
        SetCurrentLevelState(LevelStateCollectionBase::Completed);
        return;
    }
    SetCurrentLevelState(LevelStateCollection::CycleEnd);
}

void LevelController::SetShadow(bool value) {
    engine::World* world = engine::World::Current();
    engine::Light* light = world ? world->FindObjectOfType<engine::Light>() : nullptr;
    if (light) {
        light->Shadows = value ? engine::LightShadows::Soft : engine::LightShadows::None;
    }
}

} // namespace Pelloria::Level
