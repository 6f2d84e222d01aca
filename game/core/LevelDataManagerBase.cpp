/*
 * Keeps the level position in the Store as two numbers, a catalogue index that wraps and a level
 * number that counts on, and builds the current level from them. Awake builds and Start subscribes
 * to state changes; stepping to another level stores the new position first, then builds from what
 * was stored. Derived managers fill in the virtual steps.
 */
#include "game/core/LevelDataManagerBase.h"

#include "engine/scene/SceneManager.h"
#include "engine/store/Store.h"
#include "engine/tween/TweenManager.h"
#include "game/core/LevelControllerBase.h"

#include <algorithm>
#include <limits>

namespace Corvane::Core {
namespace {
// Steps a stored number without overflowing: a value at the very end of the range stays there.
int Increment(int value) {
    return value < std::numeric_limits<int>::max() ? value + 1 : value;
}
} // namespace

int LevelDataManagerBase::TotalLevelNumber() const {
    return m_LevelCollection ? static_cast<int>(m_LevelCollection->LevelList().size()) : 0;
}

void LevelDataManagerBase::Awake() {
    Instance = this;
    Build();
}

void LevelDataManagerBase::Start() {
    if (auto* controller = LevelControllerBase::Instance.Get()) {
        // Subscribed here and not in Awake, where the controller may not have registered its
        // Instance yet.
        _levelStateConnection = controller->OnLevelStateChange.Subscribe(
            [this](const LevelState* levelState) { OnLevelStateChange(levelState); });
    }
}

void LevelDataManagerBase::OnLevelStateChange(const LevelState*) {}

void LevelDataManagerBase::Build() {
    // Runs before the new data is set, so an override still sees the outgoing level's data.
    Unload();
    SetCurrentLevelData();
}

void LevelDataManagerBase::Unload() {}

void LevelDataManagerBase::Reset() {
    m_CurrentLevelDataBase.reset();
    // Empties the whole store, so the first-play flag and cycle number go along with the level
    // position.
    engine::Store::Current().DeleteAll();
}

std::shared_ptr<LevelDataBase> LevelDataManagerBase::GetCurrentLevelData() {
    // Test mode applies only inside the authoring editor, where the game never runs.
    const int count = TotalLevelNumber();
    if (count == 0) {
        return nullptr; // the catalogue loader refuses an empty catalogue at start-up
    }
    // With 5 levels, a stored 7 gives 4 and a negative index gives 0. Only the member is
    // corrected; the store keeps its value until SetCurrentLevelIndex runs.
    _currentLevelIndex = std::clamp(GetCurrentLevelIndex(), 0, count - 1);
    return m_LevelCollection->LevelList()[static_cast<std::size_t>(_currentLevelIndex)];
}

int LevelDataManagerBase::GetCurrentLevelIndex() {
    return engine::Store::Current().GetInt(CURRENT_LEVEL_INDEX, 0);
}

int LevelDataManagerBase::GetCurrentLevelNo() {
    return engine::Store::Current().GetInt(CURRENT_LEVEL_NO, 1);
}

void LevelDataManagerBase::SetCurrentLevelData() {
    m_CurrentLevelDataBase = GetCurrentLevelData();
}

void LevelDataManagerBase::SetCurrentLevelIndex(int levelIndex, int levelNo) {
    const int index = levelIndex < TotalLevelNumber() ? std::max(levelIndex, 0) : 0;
    _currentLevelIndex = index;
    engine::Store& store = engine::Store::Current();
    store.SetInt(CURRENT_LEVEL_INDEX, index);
    store.SetInt(CURRENT_LEVEL_NO, levelNo);
}

void LevelDataManagerBase::LoadAppropriateLevel() {
    if (auto* tweens = engine::TweenManager::Current()) {
        tweens->KillAll(false);
    }
    if (auto* scenes = engine::SceneManager::Current()) {
        scenes->LoadSceneAsync(scenes->ActiveBuildIndex());
    }
}

void LevelDataManagerBase::StoreNextLevel() {
    SetCurrentLevelIndex(Increment(GetCurrentLevelIndex()), Increment(GetCurrentLevelNo()));
}

bool LevelDataManagerBase::StorePreviousLevel() {
    const int levelNo = GetCurrentLevelNo();
    if (levelNo <= 1) {
        return false;
    }
    // From the first level the index wraps back to the last one.
    const int storedIndex = GetCurrentLevelIndex();
    // With 5 levels, number 6 at index 0 steps back to number 5 at index 4. Without a catalogue
    // this yields -1, which SetCurrentLevelIndex turns into 0.
    const int index = storedIndex >= 1 ? storedIndex - 1 : TotalLevelNumber() - 1;
    SetCurrentLevelIndex(index, levelNo - 1);
    return true;
}

void LevelDataManagerBase::NextLevel() {
    StoreNextLevel();
    Build();
}

void LevelDataManagerBase::PreviousLevel() {
    if (StorePreviousLevel()) {
        Build();
    }
}

} // namespace Corvane::Core
