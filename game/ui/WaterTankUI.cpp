/*
 * Drives the tank gauge from events: Start subscribes to the level, the tank and the tool-swap
 * button, and the handlers start tweens or delayed calls that do the visible work later. Those
 * callbacks hold object references and test them before use, because the panel or its widgets may
 * be gone by then. The gauge's target length and the sign's original size are kept as members,
 * shared between the handlers and the delayed steps.
 */
#include "game/ui/WaterTankUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/controllers/EnergyController.h"
#include "game/core/LevelControllerBase.h"
#include "game/economy/UpgradeManager.h"
#include "game/ui/SwappingButtonsUIManager.h"

#include <algorithm>

using Corvane::Core::LevelState;
using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Controllers::ArmType;

namespace {
// A tween of a rectangle's size delta that stops writing once the rectangle is gone.
engine::Tween SizeTo(engine::RectTransform& rect, glm::vec2 size, float duration) {
    // Captured by value as an object reference, since the raw reference could dangle while the
    // tween runs.
    engine::ObjectRef<engine::RectTransform> target = rect;
    return engine::Tweens::To([target] { return target ? target->SizeDelta : glm::vec2(0.0f); },
                              [target](glm::vec2 v) {
                                  if (target) {
                                      target->SizeDelta = v;
                                  }
                              },
                              size, duration)
        .SetLink(rect.GetGameObject());
}
} // namespace

float WaterTankUI::GaugeLength(float capacity) {
    // A capacity of 1000 gives 1000 * 0.5 + 200 = 700; from 1500 upwards the length stays at 950.
    return std::min(capacity, MAX_CAPACITY_SHOWN) * 0.5f + 200.0f;
}

void WaterTankUI::Awake() {
    UIPanel::Awake();
    FindSliderRect();
}

void WaterTankUI::FindSliderRect() {
    // Looks the rectangle up only while it is unset, so calling this from both Awake and Start is
    // harmless.
    if (!_waterSliderRectTransform && m_WaterSlider) {
        _waterSliderRectTransform = m_WaterSlider->GetGameObject().GetComponent<engine::RectTransform>();
    }
}

void WaterTankUI::Start() {
    FindSliderRect(); // the slider may have been given after creation
    if (engine::RectTransform* sign = m_WarningImageRect.Get()) {
        // Recorded before the subscriptions below, because the pulse shrinks the sign and both the
        // pulse and its reset work from this size.
        _initialWarningImageSizeDelta = sign->SizeDelta;
    }
    if (auto* level = Corvane::Core::LevelControllerBase::Instance.Get()) {
        _levelStateConnection = level->OnLevelStateChange.Subscribe(
            [this](const LevelState* state) { OnLevelStateChange(state); });
    }
    if (auto* tank = Pelloria::Controllers::EnergyController::Instance.Get()) {
        _energyUiConnection = tank->SetEnergyUI.Subscribe([this](float f) { SetWaterSliderValue(f); });
        _tankUpgradeConnection =
            tank->OnEnergyTankUpgrade.Subscribe([this](float capacity) { UpdateEnergyTank(capacity, true); });
    }
    if (SwappingButtonsUIManager* button = SwappingButtonsUIManager::Instance.Get()) {
        _armButtonConnection =
            button->OnArmButtonClick.Subscribe([this](ArmType type) { OnArmButtonClick(type); });
    }
    Show();
    if (engine::RectTransform* sign = m_WarningImageRect.Get()) {
        sign->GetGameObject().SetActive(false);
    }
    const UpgradeManager* upgrades = UpgradeManager::Instance.Get();
    // Without an upgrade manager the capacity counts as 0, which gives the minimum length of 200.
    // The first sizing is not animated.
    UpdateEnergyTank(upgrades ? upgrades->CurrentEnergyValue() : 0.0f, false);
}

void WaterTankUI::UpdateEnergyTank(float capacity, bool animate) {
    engine::RectTransform* gauge = _waterSliderRectTransform.Get();
    if (!gauge) {
        return;
    }
    const float length = GaugeLength(capacity);
    // ApplyLength reads this member when the delay ends, so of two upgrades within 0.2 s both
    // delayed calls apply the later length.
    _rectSizeDelta = {length, gauge->SizeDelta.y};
    engine::Tweens::DelayedCall(
        LENGTH_DELAY,
        [self = engine::ObjectRef<WaterTankUI>(this), animate] {
            if (self) {
                self->ApplyLength(animate);
            }
        },
        true);
    if (engine::RectTransform* sign = m_WarningImageRect.Get(); sign && !m_WarningOnGauge) {
        // Uses the new length at once, without waiting for the gauge to resize: a length of 700
        // puts the sign at y = 430.
        sign->AnchoredPosition.y = length * 0.5f + 80.0f;
    }
}

void WaterTankUI::ApplyLength(bool animate) {
    engine::RectTransform* gauge = _waterSliderRectTransform.Get();
    if (!gauge) {
        return;
    }
    if (animate) {
        SizeTo(*gauge, _rectSizeDelta, LENGTH_RESIZE_DURATION).SetEase(engine::Ease::OutSine);
    } else {
        gauge->SizeDelta = _rectSizeDelta;
    }
}

// Every step moves the value the eased progress of the way that is left, so the gauge lands on
// `fraction` exactly when the 0.5 s are over, from wherever earlier announcements left it.
void WaterTankUI::SetWaterSliderValue(float fraction) {
    engine::Slider* slider = m_WaterSlider.Get();
    if (!slider) {
        return;
    }
    // The warning test below uses the value shown before this announcement. A drop from 0.3 to 0.1
    // therefore does not start the sign; a later announcement does, once the slider has come down
    // to 0.2 or less.
    const float valueBefore = slider->Value();
    engine::ObjectRef<engine::Slider> target = slider;
    // Going from 0.8 to 0.4, a step at t = 0.5 gives 0.8 + 0.5 * (0.4 - 0.8) = 0.6, and a next
    // step at t = 0.75 gives 0.6 + 0.75 * (0.4 - 0.6) = 0.45. At t = 1 the whole remainder is
    // taken, whatever the steps before it were.
    engine::Tweens::Value(0.0f, 1.0f, WATER_LEVEL_DURATION, [target, fraction](float t) {
        if (target) {
            const float v = target->Value();
            target->SetValue(v + t * (fraction - v));
        }
    }).SetLink(slider->GetGameObject());

    engine::RectTransform* sign = m_WarningImageRect.Get();
    // The active check keeps a running pulse from being restarted by each further low
    // announcement.
    if (sign && !_warningImageTween.IsActive() && valueBefore <= WARNING_LEVEL) {
        sign->GetGameObject().SetActive(true);
        // Shrinks to half the recorded size and back without end, until TurnOffWarningSign kills
        // it.
        _warningImageTween = SizeTo(*sign, _initialWarningImageSizeDelta * 0.5f, WARNING_PULSE_DURATION)
                                 .SetEase(engine::Ease::Linear)
                                 .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

// Kills the pulse before restoring the size, as a live tween would overwrite it. With the handle
// cleared, the next low announcement can start a new pulse. Calling this with no pulse running
// only hides the sign and resets its size.
void WaterTankUI::TurnOffWarningSign() {
    if (_warningImageTween.IsActive()) {
        _warningImageTween.Kill();
    }
    _warningImageTween = engine::Tween();
    if (engine::RectTransform* sign = m_WarningImageRect.Get()) {
        sign->GetGameObject().SetActive(false);
        sign->SizeDelta = _initialWarningImageSizeDelta;
    }
}

// The tool itself does not matter; any click ends the warning after the delay.
void WaterTankUI::OnArmButtonClick(ArmType /*armType*/) {
    engine::Tweens::DelayedCall(
        WARNING_OFF_DELAY,
        [self = engine::ObjectRef<WaterTankUI>(this)] {
            if (self) {
                self->TurnOffWarningSign();
            }
        },
        true);
}

// States other than these three leave the panel as it is.
void WaterTankUI::OnLevelStateChange(const LevelState* levelState) {
    if (levelState == LevelStateCollectionBase::Idle) {
        Show();
        TurnOffWarningSign();
    } else if (levelState == Pelloria::Level::LevelStateCollection::CycleEnd ||
               levelState == LevelStateCollectionBase::Completed) {
        Hide();
    }
}
