#include "game/core/SceneLoader.h"

#include "engine/tween/TweenManager.h"
#include "game/core/SceneTransition.h"

namespace CVF::SceneLoading {

void SceneLoader::Awake() {
    Instance = this;
}

engine::Task<> SceneLoader::LoadSceneAsync(int buildIndex) {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    if (!scenes) {
        return engine::Task<>::Completed();
    }
    return CoverAndActivate(scenes->LoadSceneAsync(buildIndex));
}

engine::Task<> SceneLoader::LoadSceneAsync(std::string_view sceneName) {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    if (!scenes) {
        return engine::Task<>::Completed();
    }
    return CoverAndActivate(scenes->LoadSceneAsync(sceneName));
}

engine::Task<> SceneLoader::CoverAndActivate(engine::AsyncOperation operation) {
    if (!operation.Valid()) {
        co_return; // no such scene: the scene manager has said so in the log
    }
    operation.SetAllowSceneActivation(false);
    if (SceneTransition* transition = SceneTransition::Instance.Get()) {
        co_await transition->TransitOut();
    }
    // The old scene's tweens must not finish into a scene that is about to go.
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) {
        tweens->KillAll(false);
    }
    operation.SetAllowSceneActivation(true);
    operation.OnCompleted([](engine::AsyncOperation&) {
        if (SceneTransition* transition = SceneTransition::Instance.Get()) {
            transition->TransitIn();
        }
    });
}

} // namespace CVF::SceneLoading
