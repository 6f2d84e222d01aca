#include "game/utilities/HelperTime.h"

#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

#include <utility>

namespace Corvane::Utilities::Helper {

void PauseTime(float duration, std::function<void()> func) {
    // Two pause tweens would fight over the time scale, and UnPauseTime could stop only one.
    _timeTweener.Kill(false);
    _timeTweener = engine::Tweens::To([] { return engine::Time::TimeScale(); },
                                      [](float scale) { engine::Time::SetTimeScale(scale); }, 0.0f, duration)
                       .SetUpdate(/*ignoreTimeScale=*/true);
    if (func) {
        _timeTweener.OnComplete(std::move(func));
    }
}

void UnPauseTime() {
    _timeTweener.Kill(false);
    engine::Time::SetTimeScale(1.0f);
}

} // namespace Corvane::Utilities::Helper
