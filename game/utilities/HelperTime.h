#pragma once
// Helper's smooth pause and resume of the game's time scale. The pause tween runs on real time,
// so it reaches 0 even though it slows the very time it would otherwise run on.
#include "engine/tween/Tween.h"

#include <functional>

namespace Corvane::Utilities::Helper {

// The running pause tween, if any (a handle; reads inactive once the tween is over).
inline engine::Tween _timeTweener;

// Brings the time scale from its current value to 0 over `duration` real seconds, then calls
// `func` if given. A pause still running is replaced (killed without calling its `func`), so
// one UnPauseTime always resumes. A duration of 0 stops time at the next tween step.
void PauseTime(float duration, std::function<void()> func = nullptr);
// Cancels a running pause without calling its `func`, then sets the time scale to 1.
void UnPauseTime();

} // namespace Corvane::Utilities::Helper
