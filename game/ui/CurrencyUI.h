#pragma once
// CurrencyUI: the money label of the HUD, "$" and the balance in its rounded K/M/B form, on a
// pill that is resized to fit the text (over 0.1 s of game time).
//
// It does not listen to the balance: the currency manager calls UpdateText after every change,
// and the label refreshes itself once at start. It shows at start and at Idle and hides at
// CycleEnd and Completed.
//
// Owns: the money label and its pill's size.
// Listens to: the level state; CurrencyManager calls UpdateText.
// Raises: nothing.
#include "engine/events/Connection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fwd.h"
#include "game/core/LevelState.h"
#include "game/ui/UIPanel.h"

class CurrencyUI : public CVF::UI::UIPanel {
public:
    static constexpr float RESIZE_DURATION = 0.1f; // seconds, scaled time

    static inline engine::ObjectRef<CurrencyUI> Instance;

    engine::ObjectRef<engine::Label> m_TotalCurrencyText;
    engine::ObjectRef<engine::RectTransform> m_LabelContainer; // the pill behind the text
    float m_Offset = 0.0f;                                     // canvas units the pill is wider than the text

    // Rewrites the balance and resizes the pill to it.
    void UpdateText();

    void Awake() override;     // the panel's creation step, then Instance
    void Start() override;     // follows the level state, shows, writes the balance
    void OnDestroy() override; // gives up Instance if it still holds it

    void OnLevelStateChange(const Corvane::Core::LevelState* levelState);

private:
    void ResizeContainer();

    engine::Tween _sizeTween;
    engine::ScopedConnection _levelStateConnection;
};
