#pragma once
// A tween manager of its own, made current for the test, stepped by hand: value tweens need no
// engine, so these tests see the manager's rules without the frame loop around them.
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

namespace test {

class Tweening : public ::testing::Test {
protected:
    Tweening() : _previous(engine::TweenManager::SetCurrent(&manager)) {}
    ~Tweening() override {
        manager.KillAll();
        engine::TweenManager::SetCurrent(_previous);
    }

    // One update of `seconds`, scaled and real time alike.
    void Step(float seconds) { manager.Update(seconds, seconds); }
    void Run(float seconds, float step) {
        for (float t = 0; t < seconds - 1e-6f; t += step) {
            Step(step);
        }
    }

    // A linear float tween of `value` towards `end`.
    engine::Tween Linear(float& value, float end, float duration) {
        return engine::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(engine::Ease::Linear);
    }

    engine::TweenManager manager;

private:
    engine::TweenManager* _previous;
};

} // namespace test
