/*
 * Builds the engine's parts, installs them as the process-wide current ones and advances them
 * frame by frame. Tick writes the shared TimeState and the routine scheduler's clock first, then
 * calls systems, world, routines, tweens and scenes in a fixed order. Engines nest: a new one
 * remembers the engine and tween manager it displaces, and its destructor puts each back if its
 * own is still current.
 */
#include "engine/Engine.h"

#include <algorithm>

namespace engine {
namespace {
Engine* g_engine = nullptr;
} // namespace

Engine::Engine(EngineOptions options) : _maxFixedSteps(std::max(1, options.maxFixedStepsPerFrame)) {
    if (options.clock) {
        _clock = options.clock;
    } else {
        _manualClock = std::make_unique<ManualClock>();
        _clock = _manualClock.get();
    }
    _startTime = _clock->Now();
    _previous = std::exchange(g_engine, this);
    TimeState::Get().Reset();
    // Captures nothing and looks up g_engine on each call, so the reading follows whichever engine
    // is current and is 0 when there is none.
    TimeState::Get().realtime = [] {
        return g_engine ? g_engine->_clock->Now() - g_engine->_startTime : 0.0;
    };
    _world = std::make_unique<World>();
    _scenes = std::make_unique<SceneManager>(*_world);
    _tweens = std::make_unique<TweenManager>();
    _previousTweens = TweenManager::SetCurrent(_tweens.get());
}

Engine::~Engine() {
    // Quit needs the world, and the scene manager was built on a reference to it, so the world
    // goes after both.
    Quit();
    _tweens->KillAll(false);
    _scenes.reset();
    _world.reset();
    if (TweenManager::Current() == _tweens.get()) {
        TweenManager::SetCurrent(_previousTweens);
    }
    _tweens.reset();
    if (g_engine == this) {
        g_engine = _previous;
    }
    if (!g_engine) {
        TimeState::Get().realtime = nullptr;
    }
}

Engine* Engine::Current() {
    return g_engine;
}

void Engine::AddSystem(EngineSystem& system) {
    _systems.push_back(&system);
}

void Engine::RemoveSystem(EngineSystem& system) {
    _systems.erase(std::remove(_systems.begin(), _systems.end(), &system), _systems.end());
}

void Engine::Quit() {
    if (!_quit) {
        _quit = true;
        _world->RunApplicationQuit();
    }
}

void Engine::Run(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) {
        Tick(frameSeconds);
    }
}

void Engine::Tick(double realSeconds) {
    realSeconds = std::max(realSeconds, 0.0);
    if (_manualClock) {
        _manualClock->Advance(realSeconds);
    }
    TimeState& t = TimeState::Get();
    RoutineScheduler& routines = _world->Routines();
    SchedulerClock& clock = routines.Clock();

    t.frameCount += 1;
    t.unscaledDeltaTime = static_cast<float>(realSeconds);
    t.unscaledTime += realSeconds;
    // The cap applies before the scale and only to scaled time: with a maximum of 0.1 and a scale
    // of 0.5, a 0.25 s frame adds 0.05 to game time but 0.25 to unscaledTime.
    const double scaled = std::min<double>(realSeconds, t.maximumDeltaTime) * t.timeScale;
    t.deltaTime = static_cast<float>(scaled);
    clock.frame = t.frameCount;
    clock.realTime = _clock->Now() - _startTime;
    _world->SetInFrame(true);

    for (EngineSystem* s : _systems) {
        s->BeginFrame();
    }
    _world->RunStarts();

    // Fixed steps catch up with scaled time; at most _maxFixedSteps per frame, after which the
    // backlog is dropped rather than letting slow frames make ever more steps.
    _accumulator += scaled;
    int steps = 0;
    const double fixed = t.fixedDeltaTime;
    // The small tolerance lets a step run when rounding leaves the sum a hair short. With a step
    // of 0.02, 0.05 runs two steps and carries 0.01 to the next frame.
    while (_accumulator >= fixed - 1e-9) {
        if (steps == _maxFixedSteps) {
            _accumulator = 0;
            break;
        }
        _accumulator -= fixed;
        ++steps;
        t.fixedTime += fixed;
        t.inFixedStep = true;
        clock.fixedStep += 1;
        clock.time = t.fixedTime;
        _world->RunFixedUpdate();
        for (EngineSystem* s : _systems) {
            s->FixedStep(static_cast<float>(fixed));
        }
        routines.ResumeFixed();
        t.inFixedStep = false;
    }

    t.time += scaled;
    // Fixed steps left the routine clock on fixedTime, so it returns to frame time before Update
    // and the frame waits.
    clock.time = t.time;
    _world->RunStarts();
    _world->RunUpdate();
    routines.ResumeFrame();
    _tweens->Update(t.deltaTime, t.unscaledDeltaTime);
    _world->RunLateUpdate();
    for (EngineSystem* s : _systems) {
        s->AfterFrame();
    }
    for (EngineSystem* s : _systems) {
        s->Render();
    }
    routines.ResumeEndOfFrame();
    _world->RunDestroys();
    _scenes->EndOfFrame();
    // A second pass, so destroys queued during the scene manager's end of frame do not wait for
    // the next Tick.
    _world->RunDestroys();
    _world->SetInFrame(false);
}

} // namespace engine
