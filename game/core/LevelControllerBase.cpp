/*
 * Holds the current level state and passes changes on to subscribers. Start and StartLevel go
 * through the virtual SetCurrentLevelState, so a derived controller's extra work runs for them
 * too.
 */
#include "game/core/LevelControllerBase.h"

#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"

namespace Corvane::Core {

void LevelControllerBase::Awake() {
    Instance = this;
}

void LevelControllerBase::Start() {
    SetCurrentLevelState(LevelStateCollectionBase::Idle);
}

void LevelControllerBase::SetCurrentLevelState(const LevelState* levelState) {
    if (levelState == _currentState) {
        return;
    }
    // Assigned before the event is raised, so a listener that calls CurrentState already reads the
    // new state.
    _currentState = levelState;
    if (OnLevelStateChange.SubscriberCount() > 0) {
        OnLevelStateChange.Raise(levelState);
    }
}

void LevelControllerBase::StartLevel() {
    SetCurrentLevelState(LevelStateCollectionBase::Started);
}

void LevelControllerBase::RestartLevel() {
    if (auto* tweens = engine::TweenManager::Current()) {
        tweens->KillAll(false);
    }
    if (auto* scenes = engine::SceneManager::Current()) {
        scenes->LoadScene(scenes->ActiveBuildIndex());
    }
}

} // namespace Corvane::Core
