/*
 * Answers game code's questions about time from the single shared TimeState. The answers of
 * DeltaTime and Now depend on inFixedStep, so the same call gives step time inside a fixed step
 * and frame time outside it.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

TimeState& TimeState::Get() {
    // Built on first use, so it is ready even for code that runs during static initialisation.
    static TimeState state;
    return state;
}

namespace {
TimeState& S() {
    return TimeState::Get();
}
} // namespace

float Time::DeltaTime() {
    return S().inFixedStep ? S().fixedDeltaTime : S().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return S().unscaledDeltaTime;
}
float Time::TimeScale() {
    return S().timeScale;
}
void Time::SetTimeScale(float scale) {
    S().timeScale = std::max(scale, 0.0f);
}
float Time::FixedDeltaTime() {
    return S().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // The floor keeps the step above zero: 0 becomes 0.0001.
    S().fixedDeltaTime = std::max(seconds, 0.0001f);
}
float Time::MaximumDeltaTime() {
    return S().maximumDeltaTime;
}
double Time::Now() {
    return S().inFixedStep ? S().fixedTime : S().time;
}
double Time::UnscaledTime() {
    return S().unscaledTime;
}
double Time::RealtimeSinceStartup() {
    // Until a clock function is set, this falls back to the frame's unscaled time.
    return S().realtime ? S().realtime() : S().unscaledTime;
}
double Time::TimeSinceLevelLoad() {
    return Now() - S().levelLoadTime;
}
std::uint64_t Time::FrameCount() {
    return S().frameCount;
}
int Time::TargetFrameRate() {
    return S().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps <= 0 ? -1 : fps;
}
bool Time::InFixedStep() {
    return S().inFixedStep;
}

} // namespace engine
