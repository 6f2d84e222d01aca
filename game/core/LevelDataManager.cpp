#include "game/core/LevelDataManager.h"

#include "engine/core/Template.h"
#include "engine/scene/SceneManager.h"
#include "game/core/LevelData.h"
#include "game/core/SceneLoader.h"
#include "game/utilities/SceneObjectUtility.h"

#include <limits>

namespace Pelloria::Controllers {

using Corvane::Core::LevelStateCollectionBase;

void LevelDataManager::Build() {
    if (m_TurnOffFarmBuildOnLoad) {
        return;
    }
    LevelDataManagerBase::Build();
    // The catalogue loader has checked that every environment names a registered template;
    // anything else (no catalogue, a level of another kind) places nothing.
    const auto* level = dynamic_cast<const Level::LevelData*>(m_CurrentLevelDataBase.get());
    if (level && engine::Templates::Has(level->Environment())) {
        m_Environment =
            &Corvane::Utilities::SceneObjectUtility::InstantiateTemplate(level->Environment(), nullptr);
    }
}

void LevelDataManager::Unload() {
    if (engine::GameObject* environment = m_Environment.Get()) {
        engine::Object::DestroyImmediate(environment);
    }
    m_Environment.Reset();
}

void LevelDataManager::OnLevelStateChange(const Corvane::Core::LevelState* levelState) {
    if (levelState != LevelStateCollectionBase::Completed) {
        return;
    }
    // The index in use is range-corrected, so one past it at most reaches the catalogue's end,
    // which wraps to 0; a stored number at the top of the range stays there.
    const int levelNo = GetCurrentLevelNo();
    SetCurrentLevelIndex(_currentLevelIndex + 1,
                         levelNo < std::numeric_limits<int>::max() ? levelNo + 1 : levelNo);
}

void LevelDataManager::LoadAppropriateLevel() {
    auto* loader = CVF::SceneLoading::SceneLoader::Instance.Get();
    auto* scenes = engine::SceneManager::Current();
    if (!loader || !scenes) {
        LevelDataManagerBase::LoadAppropriateLevel();
        return;
    }
    // Nobody waits for the load: the manager made with the new scene builds the stored level.
    (void)loader->LoadSceneAsync(scenes->ActiveBuildIndex());
}

void LevelDataManager::NextLevel() {
    StoreNextLevel();
    LoadAppropriateLevel();
}

void LevelDataManager::PreviousLevel() {
    if (StorePreviousLevel()) {
        LoadAppropriateLevel();
    }
}

} // namespace Pelloria::Controllers
