#pragma once
// Engine: the frame loop. One Engine is the current one at a time; it owns the world, the scene
// manager and the tween manager, and drives platform systems (input, physics, rendering) that
// are attached to it.
//
// One Tick(realSeconds) runs, in order:
//   1. systems' BeginFrame (input)
//   2. pending Starts (of objects made since the last frame)
//   3. fixed steps: while a step of scaled time is due: FixedUpdate, systems' FixedStep
//      (physics and its trigger callbacks), fixed-step waits
//   4. pending Starts, in execution order
//   5. Update
//   6. routine resumption (frame waits)
//   7. tweens
//   8. LateUpdate
//   9. systems' AfterFrame, then Render
//  10. end-of-frame waits, deferred destroys, scene loads and activations
//
// Real time comes from a clock. By default it is a ManualClock that each Tick moves forward by
// realSeconds, so tests and the headless game are deterministic; a window loop passes a
// SteadyClock and measures its frames with it.
//
// Engine DOES NOT sleep to hold the target frame rate; the platform loop does.
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/time/EngineSystem.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

#include <memory>
#include <vector>

namespace engine {

struct EngineOptions {
    Clock* clock = nullptr;         // nullptr: an internal ManualClock moved by Tick
    int maxFixedStepsPerFrame = 50; // the guard against the spiral of death
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine(); // OnApplicationQuit, then every object is destroyed
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    void Tick(double realSeconds);
    // Ticks `frames` frames of `frameSeconds` each.
    void Run(int frames, double frameSeconds = 1.0 / 60.0);
    // Runs frames until `condition` holds or `maxFrames` have run; returns whether it held.
    template <class F> bool RunUntil(F&& condition, int maxFrames, double frameSeconds = 1.0 / 60.0) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) {
                return true;
            }
            Tick(frameSeconds);
        }
        return condition();
    }

    void AddSystem(EngineSystem& system); // not owned; ticked in the order added
    void RemoveSystem(EngineSystem& system);

    // Calls OnApplicationQuit on every component once; the destructor does it if nobody did.
    void Quit();

    World& GetWorld() { return *_world; }
    SceneManager& Scenes() { return *_scenes; }
    TweenManager& Tweens() { return *_tweens; }
    const Clock& GetClock() const { return *_clock; }
    ManualClock* GetManualClock() { return _manualClock.get(); } // nullptr with an outside clock

private:
    std::unique_ptr<ManualClock> _manualClock;
    Clock* _clock = nullptr;
    double _startTime = 0;
    double _accumulator = 0;
    int _maxFixedSteps;
    std::unique_ptr<World> _world;
    std::unique_ptr<SceneManager> _scenes;
    std::unique_ptr<TweenManager> _tweens;
    std::vector<EngineSystem*> _systems;
    Engine* _previous = nullptr;
    TweenManager* _previousTweens = nullptr;
    bool _quit = false;
};

} // namespace engine
