#pragma once
// GameControllerBase: the component that stays alive across scene loads, and the game's global
// time control.
//
// The first controller created registers as Instance, holds the frame rate at 60, keeps its
// object (with its children) across scene loads and switches on m_EnableObjectsOnCreate. Every
// later copy, such as the one each reloaded scene brings along, destroys its whole object at the
// end of the frame and switches nothing on, so exactly one controller runs.
//
// The time scale is global: whatever SlowTime or UpdateTimeScale set stays in force across
// scene loads until it is set again.
//
// Owns: its object across scene loads and the global time scale.
// Listens to: nothing.
// Raises: switches on m_EnableObjectsOnCreate once.
#include "engine/core/GameObject.h"

#include <vector>

namespace Corvane::Core {

class GameControllerBase : public engine::Component {
public:
    static constexpr int TARGET_FRAME_RATE = 60;

    // Switched on, in list order, when the first controller is created; usually inactive
    // children of the controller (the scene loader and transition among them), which then live
    // as long as it does.
    std::vector<engine::ObjectRef<engine::GameObject>> m_EnableObjectsOnCreate;

    // The permanent controller; empty until the first one is created.
    static inline engine::ObjectRef<GameControllerBase> Instance;

    void Awake() override;

    // Slow motion: one frame from now the time scale becomes `timeScale`, and `duration` seconds
    // of real time after that it returns to 1, whatever the scale meanwhile. Overlapping calls
    // are not queued: the first restoration to 1 ends every slow-down early. Runs on the
    // permanent controller (nothing happens without one), so it survives scene loads.
    static void SlowTime(float timeScale, float duration);
    // Sets the time scale at once (negative values are taken as 0).
    static void UpdateTimeScale(float timeScaleValue);

private:
    static engine::Routine SlowTimeRoutine(float timeScale, float duration);
};

} // namespace Corvane::Core
