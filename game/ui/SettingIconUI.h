#pragma once
// SettingIconUI: the gear icon that opens the settings screen. Tapping it raises
// OnSettingButtonClicked (the screen opens) and hides the icon; the screen's close brings it back.
// It also follows the level: Idle shows it, CycleEnd and Completed hide it, and during play it
// stays as it is, so the settings can be reached while playing.
//
// Its creation step runs the panel's first (the icon starts hidden) and registers Instance.
//
// Owns: the gear icon's visibility.
// Listens to: the level state, its button's OnClick, SettingUI's OnCloseButtonClicked.
// Raises: OnSettingButtonClicked.
#include "engine/events/Connection.h"
#include "engine/events/Event.h"
#include "engine/ui/Button.h"
#include "game/core/LevelState.h"
#include "game/ui/UIPanel.h"

class SettingIconUI : public CVF::UI::UIPanel {
public:
    static inline engine::ObjectRef<SettingIconUI> Instance;

    engine::ObjectRef<engine::Button> m_SettingButton; // the icon's button

    engine::Event<> OnSettingButtonClicked; // the icon was tapped

    // The tap: tells the settings screen, hides the icon, clicks.
    void InvokeOnSettingButtonClicked();

    void Awake() override;     // the panel's creation step, then Instance
    void Start() override;     // follows the level and the screen's close; listens to the button; shows
    void OnDestroy() override; // gives up Instance if it still holds it

    void OnLevelStateChange(const Corvane::Core::LevelState* levelState);

private:
    engine::ScopedConnection _levelStateConnection;
    engine::ScopedConnection _closeConnection;
    engine::ScopedConnection _clickConnection;
};
