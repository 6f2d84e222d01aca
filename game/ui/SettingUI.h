#pragma once
// SettingUI: the settings screen with the sound and haptics switches. The icon opens it, its
// close button closes it (and brings the icon back); a request in the wrong state is ignored, so
// two quick taps on the icon open it once.
//
// A flip takes effect at once (the audio facade's and the haptics facade's switches) and is saved
// at once: 1 or 0 under "css_" (sound) and "chs_" (haptics). The saved choice is loaded once, at
// start: sound is on unless "css_" holds something other than 1, haptics is off unless "chs_"
// holds 1.
//
// Its creation step only registers Instance (the panel's own step is not run): the screen keeps
// the visibility the scene gives it, which is closed.
//
// Owns: the settings screen and the stored switches ("css_", "chs_").
// Listens to: the icon's OnSettingButtonClicked, its close button, the two toggles' OnValueChanged.
// Raises: OnCloseButtonClicked, OnSountOptionChanged, OnHapticOptionChanged; sets CVMasterAudio's
//   and VibrationController's switches.
#include "engine/events/Connection.h"
#include "engine/events/Event.h"
#include "engine/ui/Button.h"
#include "game/ui/Fwd.h"
#include "game/ui/UIPanel.h"

#include <string_view>

class SettingUI : public CVF::UI::UIPanel {
public:
    static constexpr std::string_view CURRENT_SOUND_STATUS = "css_";
    static constexpr std::string_view CURRENT_HAPTIC_STATUS = "chs_";

    static inline engine::ObjectRef<SettingUI> Instance;

    engine::ObjectRef<engine::Button> m_CloseButton;
    engine::ObjectRef<CustomToggleButton> m_SoundToggleButton;
    engine::ObjectRef<CustomToggleButton> m_HapticToggleButton;

    engine::Event<> OnCloseButtonClicked;      // the screen is being closed
    engine::Event<bool> OnSountOptionChanged;  // the sound switch was flipped
    engine::Event<bool> OnHapticOptionChanged; // the haptics switch was flipped

    bool IsShowingSettingPanel() const { return _isShowingSettingPanel; }
    bool IsSoundStatusOn() const { return _isSoundStatusOn; }
    bool IsHapticStatusOn() const { return _isHapticStatusOn; }

    // Reads both settings from the store into the switches and the facades.
    void InitHapticAndSoundStatus();
    // The icon was tapped: opens the screen unless it is open.
    void OnSettingButtonClicked();
    // The close button: unless the screen is closed, tells the icon, closes, clicks.
    void InvokeOnCloseButtonClicked();
    void OnSoundToggleValueChanged(bool isOn);
    void OnHapticToggleValueChanged(bool isOn);

    void Awake() override;     // registers as Instance only
    void Start() override;     // listens to the close button, the switches and the icon; loads
    void OnDestroy() override; // gives up Instance if it still holds it

private:
    bool _isShowingSettingPanel = false;
    bool _isHapticStatusOn = false;
    bool _isSoundStatusOn = true;

    engine::ScopedConnection _closeConnection;
    engine::ScopedConnection _soundConnection;
    engine::ScopedConnection _hapticConnection;
    engine::ScopedConnection _iconConnection;
};
