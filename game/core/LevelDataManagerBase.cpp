#include "game/core/LevelDataManagerBase.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Store.h"
#include "engine/tween/TweenManager.h"
#include "game/core/LevelControllerBase.h"

#include <fmt/format.h>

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
    _currentLevelIndex = ConsistentLevelIndex(true);
    return m_LevelCollection->LevelList()[static_cast<std::size_t>(_currentLevelIndex)];
}

// The index and the number go together: the index is (number - 1) wrapped round the catalogue.
// A stored value that cannot be right (absent, of another type, an index outside the catalogue,
// a number below 1) is taken from the other one, and the log says which key was set aside.
int LevelDataManagerBase::ConsistentLevelIndex(bool report) {
    constexpr int ABSENT = std::numeric_limits<int>::min();
    engine::Store& store = engine::Store::Current();
    const int index = store.GetInt(CURRENT_LEVEL_INDEX, ABSENT);
    const int number = store.GetInt(CURRENT_LEVEL_NO, ABSENT);
    const int count = TotalLevelNumber();
    if (count == 0) {
        return index > 0 ? index : 0; // no catalogue to fit into
    }
    const bool indexFits = index >= 0 && index < count;
    if (indexFits || number < 1) {
        if (report && !indexFits && index != ABSENT) {
            engine::Log::Warning(fmt::format("save: key '{}' holds {}, outside the catalogue's {} levels; "
                                             "playing the first level",
                                             CURRENT_LEVEL_INDEX, index, count));
        }
        if (report && number != ABSENT && number < 1) {
            engine::Log::Warning(fmt::format("save: key '{}' holds {}, below level 1; the level's number is "
                                             "taken from its place in the catalogue",
                                             CURRENT_LEVEL_NO, number));
        }
        return indexFits ? index : 0;
    }
    const int fromNumber = static_cast<int>((static_cast<long long>(number) - 1) % count);
    if (report && index != ABSENT) {
        engine::Log::Warning(fmt::format("save: key '{}' holds {}, outside the catalogue's {} levels; level "
                                         "{} is played from its place in the catalogue ({})",
                                         CURRENT_LEVEL_INDEX, index, count, number, fromNumber));
    }
    return fromNumber;
}

int LevelDataManagerBase::GetCurrentLevelIndex() {
    return engine::Store::Current().GetInt(CURRENT_LEVEL_INDEX, 0);
}

int LevelDataManagerBase::GetCurrentLevelNo() {
    // A number that cannot be right gives way to the level's place in the catalogue.
    const int number = engine::Store::Current().GetInt(CURRENT_LEVEL_NO, 0);
    return number >= 1 ? number : ConsistentLevelIndex(false) + 1;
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
    // A stored index outside the catalogue is set aside for the one its number gives.
    SetCurrentLevelIndex(Increment(ConsistentLevelIndex(false)), Increment(GetCurrentLevelNo()));
}

bool LevelDataManagerBase::StorePreviousLevel() {
    const int levelNo = GetCurrentLevelNo();
    if (levelNo <= 1) {
        return false;
    }
    // From the first level the index wraps back to the last one.
    const int storedIndex = ConsistentLevelIndex(false);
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
