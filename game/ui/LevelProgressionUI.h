#pragma once
// LevelProgressionUI: the level label and the three progress bars (watered, chopped, collected)
// of the HUD. The farm's events carry each bar's fraction of the field; a bar grows to it at
// m_SliderSpeed canvas units per second of game time. The three bars share one animation slot:
// a new bar animation stops the running one where it is, whichever bar that was.
//
// Its creation step only registers Instance (the panel's own step is not run), so it keeps the
// scene's visibility until its start shows it. It shows at Idle (bars reset to 0) and hides at
// CycleEnd and Completed.
//
// Owns: the level label and the three progress bars.
// Listens to: FarmLandManager's OnWateringTree, OnChoppingTree, OnMonyBundleCollected; the level
//   state.
// Raises: nothing.
#include "engine/events/Connection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fwd.h"
#include "game/core/LevelState.h"
#include "game/ui/UIPanel.h"

class LevelProgressionUI : public CVF::UI::UIPanel {
public:
    static constexpr float RESET_DURATION = 0.25f;       // seconds, scaled
    static constexpr float WATERING_RESET_DELAY = 0.1f;  // seconds
    static constexpr float CHOPPING_RESET_DELAY = 0.05f; // seconds

    static inline engine::ObjectRef<LevelProgressionUI> Instance;

    engine::ObjectRef<engine::Label> m_LevelNumberUI;
    engine::ObjectRef<engine::RectTransform> m_Watering;
    engine::ObjectRef<engine::RectTransform> m_Chopping;
    engine::ObjectRef<engine::RectTransform> m_Vacuuming;
    engine::ObjectRef<engine::RectTransform> m_ParentSlider; // the frame; its width is full progress
    float m_SliderSpeed = 1000.0f;                           // canvas units per second

    float MaxSliderWidth() const { return _maxSliderWidth; }

    // Animates one bar to `fraction` of the full width, in the shared slot.
    void UpdateWateringSlider(float fraction);
    void UpdateChoppingSlider(float fraction);
    void UpdateVacuumSlider(float fraction);
    // Every bar back to 0 (watering last, vacuum first), outside the shared slot.
    void ResetSliders();

    void Awake() override; // registers as Instance only
    // Follows the farm and the level state, empties the bars, records the full width, shows and
    // writes the level number.
    void Start() override;
    void OnDestroy() override;

    void OnLevelStateChange(const Corvane::Core::LevelState* levelState);

private:
    void AnimateBar(engine::RectTransform* bar, float fraction);

    float _maxSliderWidth = 0.0f;
    engine::Tween _sliderTween;
    engine::ScopedConnection _levelStateConnection;
    engine::ScopedConnection _wateringConnection;
    engine::ScopedConnection _choppingConnection;
    engine::ScopedConnection _vacuumConnection;
};
