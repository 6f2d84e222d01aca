#pragma once
// Time: what game code reads of the frame's time. The Engine writes it; game code only reads,
// except for the time scale and the target frame rate.
//
// - DeltaTime: scaled seconds of this frame, with the real frame time capped at
//   MaximumDeltaTime first; inside FixedUpdate it is the fixed step.
// - UnscaledDeltaTime: real seconds of this frame, uncapped and unscaled.
// - TimeScale: global, survives scene loads; 0 stops scaled time, fixed steps and scaled waits.
// - FixedDeltaTime: 0.02 s of scaled time per physics step.
#include <cstdint>

namespace engine {

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale); // negative values are taken as 0
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float MaximumDeltaTime();
    static double Now();          // scaled seconds since start (the fixed-step time inside FixedUpdate)
    static double UnscaledTime(); // unscaled seconds since start, at the start of this frame
    static double RealtimeSinceStartup(); // the engine's clock, read now
    static double TimeSinceLevelLoad();   // scaled seconds since the active scene was loaded
    static std::uint64_t FrameCount();
    static int TargetFrameRate(); // -1: as fast as the platform allows
    static void SetTargetFrameRate(int fps);
    static bool InFixedStep();
};

// The state behind Time, written by the Engine.
struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0;
    double fixedTime = 0;
    double unscaledTime = 0;
    double levelLoadTime = 0;
    std::uint64_t frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
    double (*realtime)() = nullptr; // reads the engine's clock
    static TimeState& Get();
    void Reset() { *this = TimeState{}; }
};

} // namespace engine
