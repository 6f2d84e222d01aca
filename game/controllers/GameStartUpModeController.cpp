/*
 * Chooses the tool and the look of the field for the start of a cycle, from the configured mode
 * and a flag that says whether that mode has had its turn. OnStartUpModeChange makes the choice,
 * resets the field and passes the tool to SetArmMode; it runs at Start, at each Idle and when the
 * mode is set by hand. The level state handler updates the flag between cycles and stores it.
 */
#include "game/controllers/GameStartUpModeController.h"

#include "engine/store/Store.h"
#include "game/controllers/ArmController.h"
#include "game/core/LevelControllerBase.h"
#include "game/core/LevelDataManager.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/ui/SwappingButtonsUIManager.h"

namespace Pelloria {

using Controllers::ArmType;
using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Level::LevelStateCollection;

bool GameStartUpModeController::ForceSawBladeMoodOnEachCycle() {
    // The cast gives null both when there is no data manager and when it is of another type;
    // either way forcing counts as off.
    const auto* data = dynamic_cast<const Controllers::LevelDataManager*>(
        Corvane::Core::LevelDataManagerBase::Instance.Get());
    return data && data->ForceSawBladeMoodOnEachCycle();
}

bool GameStartUpModeController::IsPlayedOnce() const {
    return engine::Store::Current().GetInt(ALREADY_PLAYED_ONCE, 0) == 1;
}

void GameStartUpModeController::Awake() {
    Instance = this;
    // When the level forces its mode on each cycle, the stored flag is not even read.
    _alreadyPlayedOnce = ForceSawBladeMoodOnEachCycle() ? false : IsPlayedOnce();
}

void GameStartUpModeController::Start() {
    // Must come before the mode is applied, since the field reset is skipped while this reference
    // is empty.
    _farmLandManager = FarmLand::FarmLandManager::Instance.Get();
    OnStartUpModeChange();
    if (Corvane::Core::LevelControllerBase* level = Corvane::Core::LevelControllerBase::Instance.Get()) {
        _levelStateConnection = level->OnLevelStateChange.Subscribe(
            [this](const Corvane::Core::LevelState* state) { OnLevelStateChange(state); });
    }
}

void GameStartUpModeController::OnStartUpModeChange() {
    ArmType tool = ArmType::WaterPipe;
    bool showAllTreeAsGrown = false;
    bool showMoney = false;
    if (!_alreadyPlayedOnce) {
        switch (m_GameStartUpMode) {
        case GameStartUpMoods::Default:
            break;
        case GameStartUpMoods::SawMode:
            tool = ArmType::SawBlade;
            showAllTreeAsGrown = true;
            break;
        case GameStartUpMoods::VacuumMode:
            tool = ArmType::VacuumPipe;
            showMoney = true;
            break;
        default:
            // Leaves before the reset and the tool change, so field and arm stay as they were.
            return; // not a mode this game knows
        }
    }
    if (FarmLand::FarmLandManager* field = _farmLandManager.Get()) {
        field->ResetFarm(showAllTreeAsGrown, showMoney);
    }
    SetArmMode(tool);
}

void GameStartUpModeController::SetArmMode(ArmType armType) {
    if (SwappingButtonsUIManager* button = SwappingButtonsUIManager::Instance.Get()) {
        button->UpdateArmStateChange(armType);
    }
    if (Controllers::ArmController* arm = m_ARMController.Get()) {
        arm->SetActiveArm(armType);
    }
}

void GameStartUpModeController::SetStartUpMood(GameStartUpMoods gameStartUpMoods) {
    m_GameStartUpMode = gameStartUpMoods;
    OnStartUpModeChange();
}

void GameStartUpModeController::OnStartUpModeChangeInEditor() {
    engine::Store& store = engine::Store::Current();
    if (store.HasKey(ALREADY_PLAYED_ONCE)) {
        store.DeleteKey(ALREADY_PLAYED_ONCE);
    }
    OnStartUpModeChange();
}

void GameStartUpModeController::OnLevelStateChange(const Corvane::Core::LevelState* levelState) {
    if (levelState == LevelStateCollectionBase::Idle) {
        OnStartUpModeChange();
    } else if (levelState == LevelStateCollection::CycleEnd) {
        // Without forcing, the end of a cycle sets the flag, 1 is stored, and the next Idle brings
        // the water pipe whatever the mode. With forcing the flag stays false and the mode opens
        // the next cycle too.
        _alreadyPlayedOnce = !ForceSawBladeMoodOnEachCycle();
    } else if (levelState == LevelStateCollectionBase::Completed) {
        // Clears the flag so that the configured mode applies again after completion.
        _alreadyPlayedOnce = false;
    }
    engine::Store::Current().SetInt(ALREADY_PLAYED_ONCE, _alreadyPlayedOnce ? 1 : 0);
}

} // namespace Pelloria
