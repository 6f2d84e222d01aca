#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
TweenManager* s_current = nullptr;
}

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenManager* TweenManager::SetCurrent(TweenManager* manager) {
    TweenManager* previous = s_current;
    s_current = manager;
    return previous;
}

TweenManager* TweenManager::Current() { return s_current; }

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    (void)scaledDelta;
    (void)unscaledDelta;
}

void TweenManager::KillAll(bool complete) { (void)complete; }

} // namespace engine
