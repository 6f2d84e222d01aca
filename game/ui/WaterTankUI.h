#pragma once
// WaterTankUI: the water-tank gauge of the HUD. Its slider follows the tank's fill (each
// announcement eases the value there over 0.5 s of game time), its length follows the tank's
// capacity, and a warning sign pulses once the gauge has been found at 0.2 or less, until the
// player takes the next tool (0.2 s later) or the cycle returns to Idle.
//
// Length for a capacity c: min(c, MAX_CAPACITY_SHOWN) * 0.5 + 200 canvas units; the height stays.
// The length applies 0.2 s (unscaled) after the change, the warning sign moves at once: past the
// gauge's end (y = length / 2 + 80), or, with m_WarningOnGauge, not at all (the scene has put it
// on the gauge itself, anchored to it, so it follows the gauge and stays on screen).
//
// Unlike the other HUD panels it does not register an Instance.
//
// Owns: the gauge's value, length and warning sign.
// Listens to: the level state, the tank's SetEnergyUI and OnEnergyTankUpgrade, the tool-swap
//   button's OnArmButtonClick.
// Raises: nothing.
#include "engine/events/Connection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fwd.h"
#include "game/controllers/ArmType.h"
#include "game/core/LevelState.h"
#include "game/ui/UIPanel.h"

#include <glm/glm.hpp>

class WaterTankUI : public CVF::UI::UIPanel {
public:
    static constexpr float MAX_CAPACITY_SHOWN = 1500.0f;
    static constexpr float LENGTH_DELAY = 0.2f;            // seconds, unscaled
    static constexpr float LENGTH_RESIZE_DURATION = 0.15f; // seconds, scaled
    static constexpr float WATER_LEVEL_DURATION = 0.5f;    // seconds, scaled
    static constexpr float WARNING_LEVEL = 0.2f;           // the gauge at or below this warns
    static constexpr float WARNING_PULSE_DURATION = 0.15f; // seconds, each way, scaled
    static constexpr float WARNING_OFF_DELAY = 0.2f;       // seconds after a tool swap, unscaled

    engine::ObjectRef<engine::Slider> m_WaterSlider;
    engine::ObjectRef<engine::RectTransform> m_WarningImageRect; // the low-water sign
    float m_MaxRectSize = 0.0f; // scene setting without effect (the cap is MAX_CAPACITY_SHOWN)
    bool m_WarningOnGauge = false;

    // The gauge's length for `capacity`, as described above.
    static float GaugeLength(float capacity);

    void UpdateEnergyTank(float capacity, bool animate);
    void SetWaterSliderValue(float fraction);
    void TurnOffWarningSign();
    bool IsWarningPulsing() const { return _warningImageTween.IsActive(); }

    void Awake() override; // the panel's creation step, then the slider's rectangle
    // Records the sign's size, follows the tank, the tool-swap button and the level state,
    // shows with the sign hidden and sizes the gauge for the current capacity.
    void Start() override;

    void OnLevelStateChange(const Corvane::Core::LevelState* levelState);
    void OnArmButtonClick(Pelloria::Controllers::ArmType armType);

private:
    void FindSliderRect();
    void ApplyLength(bool animate);

    engine::ObjectRef<engine::RectTransform> _waterSliderRectTransform;
    glm::vec2 _initialWarningImageSizeDelta{0.0f};
    engine::Tween _warningImageTween;
    glm::vec2 _rectSizeDelta{0.0f};

    engine::ScopedConnection _levelStateConnection;
    engine::ScopedConnection _energyUiConnection;
    engine::ScopedConnection _tankUpgradeConnection;
    engine::ScopedConnection _armButtonConnection;
};
