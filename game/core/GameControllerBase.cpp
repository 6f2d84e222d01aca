#include "game/core/GameControllerBase.h"

#include "engine/core/World.h"
#include "engine/routines/Wait.h"
#include "engine/time/Time.h"

namespace Corvane::Core {

void GameControllerBase::Awake() {
    if (Instance) {
        // A copy brought along by a reloaded scene: it must not switch its list on again.
        Destroy(&GetGameObject());
        return;
    }
    Instance = this;
    engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    engine::World::Current()->DontDestroyOnLoad(GetGameObject());
    for (const auto& object : m_EnableObjectsOnCreate) {
        if (engine::GameObject* go = object.Get()) {
            go->SetActive(true);
        }
    }
}

void GameControllerBase::SlowTime(float timeScale, float duration) {
    if (GameControllerBase* controller = Instance.Get()) {
        controller->StartRoutine(SlowTimeRoutine(timeScale, duration));
    }
}

void GameControllerBase::UpdateTimeScale(float timeScaleValue) {
    engine::Time::SetTimeScale(timeScaleValue);
}

engine::Routine GameControllerBase::SlowTimeRoutine(float timeScale, float duration) {
    co_await engine::Wait::NextFrame();
    engine::Time::SetTimeScale(timeScale);
    // A real-time wait in the permanent controller's routine, not a tween: the scene loader
    // kills every tween before a reload, and the game must not stay slowed down after one.
    co_await engine::Wait::RealSeconds(duration);
    engine::Time::SetTimeScale(1.0f);
}

} // namespace Corvane::Core
