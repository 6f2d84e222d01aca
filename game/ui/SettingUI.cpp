/*
 * Keeps the sound and haptics choices in step between the toggles, the members, the facades and
 * the store. At start the values flow from the store outwards; after that a flip flows from the
 * toggle to the member, the facade and the store. Opening and closing is a separate path, guarded
 * by _isShowingSettingPanel.
 */
#include "game/ui/SettingUI.h"

#include "game/ui/CustomToggleButton.h"

#include "engine/store/Store.h"
#include "game/core/CVMasterAudio.h"
#include "game/core/VibrationController.h"
#include "game/ui/SettingIconUI.h"

void SettingUI::Awake() {
    Instance = this;
}

void SettingUI::OnDestroy() {
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

void SettingUI::Start() {
    if (engine::Button* close = m_CloseButton.Get()) {
        _closeConnection = close->OnClick.Subscribe([this] { InvokeOnCloseButtonClicked(); });
    }
    if (CustomToggleButton* sound = m_SoundToggleButton.Get()) {
        _soundConnection =
            sound->OnValueChanged.Subscribe([this](bool isOn) { OnSoundToggleValueChanged(isOn); });
    }
    if (CustomToggleButton* haptic = m_HapticToggleButton.Get()) {
        _hapticConnection =
            haptic->OnValueChanged.Subscribe([this](bool isOn) { OnHapticToggleValueChanged(isOn); });
    }
    // The icon must be registered by now, because this is the one place that subscribes to its
    // taps.
    if (SettingIconUI* icon = SettingIconUI::Instance.Get()) {
        _iconConnection = icon->OnSettingButtonClicked.Subscribe([this] { OnSettingButtonClicked(); });
    }
    InitHapticAndSoundStatus();
}

// Each facade is set outside the check for its toggle, so a missing toggle does not keep the saved
// choice from taking effect.
void SettingUI::InitHapticAndSoundStatus() {
    engine::Store& store = engine::Store::Current();

    _isHapticStatusOn = store.GetInt(CURRENT_HAPTIC_STATUS, 0) == 1;
    if (CustomToggleButton* haptic = m_HapticToggleButton.Get()) {
        haptic->SetToggleMode(_isHapticStatusOn);
    }
    Corvane::Utilities::VibrationController::IsEnabled = _isHapticStatusOn;

    _isSoundStatusOn = store.GetInt(CURRENT_SOUND_STATUS, 1) == 1;
    if (CustomToggleButton* sound = m_SoundToggleButton.Get()) {
        sound->SetToggleMode(_isSoundStatusOn);
    }
    Corvane::Core::CVMasterAudio::SetAsEnabled(_isSoundStatusOn);
}

void SettingUI::OnSoundToggleValueChanged(bool isOn) {
    // Raised before the member, the facade and the store change, so listeners should use the
    // argument and not IsSoundStatusOn.
    OnSountOptionChanged.Raise(isOn);
    _isSoundStatusOn = isOn;
    Corvane::Core::CVMasterAudio::SetAsEnabled(isOn);
    engine::Store::Current().SetInt(CURRENT_SOUND_STATUS, isOn ? 1 : 0);
}

void SettingUI::OnHapticToggleValueChanged(bool isOn) {
    OnHapticOptionChanged.Raise(isOn);
    _isHapticStatusOn = isOn;
    Corvane::Utilities::VibrationController::IsEnabled = isOn;
    engine::Store::Current().SetInt(CURRENT_HAPTIC_STATUS, isOn ? 1 : 0);
}

void SettingUI::OnSettingButtonClicked() {
    if (_isShowingSettingPanel) {
        return;
    }
    Show();
    // Set at the tap and not in OnShowCompleted, so the close button is accepted even while the
    // screen is still appearing.
    _isShowingSettingPanel = true;
}

void SettingUI::InvokeOnCloseButtonClicked() {
    // A second tap while the screen is hiding stops here, so the icon is told of the close once.
    if (!_isShowingSettingPanel) {
        return;
    }
    OnCloseButtonClicked.Raise();
    _isShowingSettingPanel = false;
    Hide();
    Corvane::Core::CVMasterAudio::ButtonClick();
}
