/*
 * Turns the farm's progress fractions into bar widths. An event from the farm reaches its bar's
 * update method, AnimateBar scales the fraction by the full width, and WidthTo builds the tween
 * that moves the bar. Start has to run first, because it makes the subscriptions and measures the
 * full width, which is 0 until then. Level state changes take a separate path that empties, shows
 * or hides the whole panel.
 */
#include "game/ui/LevelProgressionUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LevelControllerBase.h"
#include "game/core/LevelDataManagerBase.h"
#include "game/farm_land/FarmLandManager.h"

#include <cmath>
#include <string>

using Corvane::Core::LevelState;
using Corvane::Core::LevelStateCollectionBase;

namespace {
// Only the width is meant to move: the end value takes the bar's height at the time of the call,
// so each step writes that same height back. The bar is held as an ObjectRef and tested on every
// access, so a step that finds it gone writes nothing.
engine::Tween WidthTo(engine::RectTransform& bar, float width, float duration) {
    engine::ObjectRef<engine::RectTransform> target = bar;
    return engine::Tweens::To([target] { return target ? target->SizeDelta : glm::vec2(0.0f); },
                              [target](glm::vec2 v) {
                                  if (target) {
                                      target->SizeDelta = v;
                                  }
                              },
                              glm::vec2(width, bar.SizeDelta.y), duration)
        .SetEase(engine::Ease::OutSine)
        .SetLink(bar.GetGameObject());
}
} // namespace

void LevelProgressionUI::Awake() {
    Instance = this;
}

void LevelProgressionUI::OnDestroy() {
    // A panel that registered later keeps its place, since only the current holder clears
    // Instance.
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

void LevelProgressionUI::Start() {
    if (auto* farm = Pelloria::FarmLand::FarmLandManager::Instance.Get()) {
        _wateringConnection = farm->OnWateringTree.Subscribe([this](float f) { UpdateWateringSlider(f); });
        _choppingConnection = farm->OnChoppingTree.Subscribe([this](float f) { UpdateChoppingSlider(f); });
        _vacuumConnection = farm->OnMonyBundleCollected.Subscribe([this](float f) { UpdateVacuumSlider(f); });
    }
    if (auto* level = Corvane::Core::LevelControllerBase::Instance.Get()) {
        _levelStateConnection = level->OnLevelStateChange.Subscribe(
            [this](const LevelState* state) { OnLevelStateChange(state); });
    }
    // The width is set directly, without a tween, so the bars begin empty whatever width the scene
    // gave them.
    for (engine::RectTransform* bar : {m_Watering.Get(), m_Chopping.Get(), m_Vacuuming.Get()}) {
        if (bar) {
            bar->SizeDelta.x = 0.0f;
        }
    }
    // The width is read once, so a later resize of the frame does not change the scale. Without a
    // frame it stays 0 and every fraction leads to an empty bar.
    if (const engine::RectTransform* frame = m_ParentSlider.Get()) {
        _maxSliderWidth = frame->Size().x;
    }
    Show();
    if (engine::Label* label = m_LevelNumberUI.Get()) {
        auto* data = Corvane::Core::LevelDataManagerBase::Instance.Get();
        // Without a data manager the label falls back to level 1.
        label->SetText("Level " + std::to_string(data ? data->GetCurrentLevelNo() : 1));
    }
}

void LevelProgressionUI::UpdateWateringSlider(float fraction) {
    AnimateBar(m_Watering.Get(), fraction);
}

void LevelProgressionUI::UpdateChoppingSlider(float fraction) {
    AnimateBar(m_Chopping.Get(), fraction);
}

void LevelProgressionUI::UpdateVacuumSlider(float fraction) {
    AnimateBar(m_Vacuuming.Get(), fraction);
}

// The time is the distance over the speed. A bar that would shrink takes the time of the same
// distance, and a speed of 0 or less (or nothing to travel) jumps at once, rather than running a
// tween of negative or infinite length.
void LevelProgressionUI::AnimateBar(engine::RectTransform* bar, float fraction) {
    if (!bar) {
        return;
    }
    _sliderTween.Kill();
    const float width = fraction * _maxSliderWidth;
    const float distance = std::fabs(width - bar->SizeDelta.x);
    // With a full width of 400 and the bar at 100, a fraction of 0.5 gives width 200 and distance
    // 100, which takes 0.1 s at the default speed of 1000.
    const float duration = m_SliderSpeed > 0.0f ? distance / m_SliderSpeed : 0.0f;
    _sliderTween = WidthTo(*bar, width, duration);
}

// The three tweens run side by side because none of them is put in _sliderTween. With their
// delays, the vacuum bar is empty after 0.25 s, the chopping bar after 0.3 s and the watering bar
// after 0.35 s.
void LevelProgressionUI::ResetSliders() {
    if (engine::RectTransform* bar = m_Watering.Get()) {
        WidthTo(*bar, 0.0f, RESET_DURATION).SetDelay(WATERING_RESET_DELAY);
    }
    if (engine::RectTransform* bar = m_Chopping.Get()) {
        WidthTo(*bar, 0.0f, RESET_DURATION).SetDelay(CHOPPING_RESET_DELAY);
    }
    if (engine::RectTransform* bar = m_Vacuuming.Get()) {
        WidthTo(*bar, 0.0f, RESET_DURATION);
    }
}

void LevelProgressionUI::OnLevelStateChange(const LevelState* levelState) {
    // States are compared by identity, not by content. A state not named here leaves the panel and
    // the bars as they are.
    if (levelState == LevelStateCollectionBase::Idle) {
        ResetSliders();
        Show();
    } else if (levelState == Pelloria::Level::LevelStateCollection::CycleEnd ||
               levelState == LevelStateCollectionBase::Completed) {
        Hide();
    }
}
