#pragma once
// SceneLoader: replaces the running scene with another one behind the scene transition's mask.
//
// One load, as the player sees it: the current scene goes on running while the mask closes; with
// the screen covered every running tween is stopped without completing (none of the old
// scene's completion callbacks runs), the new scene is activated, and the mask opens on it. The
// new scene is loaded in the background from the first frame, held back from activation until
// the screen is covered.
//
// The loader always addresses the transition registered at the moment of use: the one that
// covers may be gone by the time the new scene opens, and then the new scene's own transition
// uncovers. Without any transition the scene is swapped uncovered.
//
// SceneLoader DOES NOT guard against overlapping loads: a second load during a running one is a
// second load with a second covering. Callers never wait for the tasks, so a failed load (an
// unknown scene, logged by the scene manager) reports nothing to them.
//
// Owns: the scene load in progress.
// Listens to: nothing: LevelDataManager calls it.
// Raises: SceneTransition's TransitOut and TransitIn around the swap.
#include "engine/core/GameObject.h"
#include "engine/routines/Task.h"
#include "engine/scene/SceneManager.h"

#include <string_view>

namespace CVF::SceneLoading {

class SceneLoader : public engine::Component {
public:
    // The loader created last; set unconditionally in its creation step.
    static inline engine::ObjectRef<SceneLoader> Instance;

    void Awake() override;

    // Loads the scene with this build index in place of every loaded scene. The task completes
    // once the new scene has been allowed to activate; it does not wait for the uncovering.
    engine::Task<> LoadSceneAsync(int buildIndex);
    // The same, by scene name.
    engine::Task<> LoadSceneAsync(std::string_view sceneName);

private:
    // The steps after the load was asked for; touches no loader, so it runs on whether or not
    // the loader survives the swap.
    static engine::Task<> CoverAndActivate(engine::AsyncOperation operation);
};

} // namespace CVF::SceneLoading
