#pragma once
// LevelControllerBase: the framework's level controller. It holds the running level's one
// current state and announces every change through OnLevelStateChange, the event nearly every
// component of the game subscribes to.
//
// OnLevelStateChange is raised only when the state object changes, after the new state is
// assigned, synchronously and in subscription order.
//
// Owns: the level's one current state.
// Listens to: nothing: the play button, the end screens and the level controller set the state.
// Raises: OnLevelStateChange(state) after every change.
#include "engine/core/GameObject.h"
#include "engine/events/Event.h"
#include "game/core/LevelState.h"

namespace Corvane::Core {

class LevelControllerBase : public engine::Component {
public:
    // The scene's level controller, set in its creation step.
    static inline engine::ObjectRef<LevelControllerBase> Instance;

    const LevelState* CurrentState() const { return _currentState; } // nullptr until the first state
    engine::Event<const LevelState*> OnLevelStateChange;

    void Awake() override; // registers as Instance
    void Start() override; // enters Idle through the virtual SetCurrentLevelState

    // Assigns and announces the state; setting the current state again does nothing here.
    virtual void SetCurrentLevelState(const LevelState* levelState);
    // SetCurrentLevelState(Started); for binding to a control.
    virtual void StartLevel();
    // Stops every running tween without completing it and reloads the active scene at once,
    // without the animated transition; for binding to a control.
    virtual void RestartLevel();

private:
    const LevelState* _currentState = nullptr;
};

} // namespace Corvane::Core
