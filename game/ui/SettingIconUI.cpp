/*
 * Shows or hides the settings icon on signals from three sources: its own button, the settings
 * screen's close event and the level state. Start connects them and then shows the icon, which the
 * panel's creation step had hidden.
 */
#include "game/ui/SettingIconUI.h"

#include "game/core/CVMasterAudio.h"
#include "game/core/LevelControllerBase.h"
#include "game/ui/SettingUI.h"

using Corvane::Core::LevelState;
using Corvane::Core::LevelStateCollectionBase;

void SettingIconUI::Awake() {
    UIPanel::Awake();
    Instance = this;
}

void SettingIconUI::OnDestroy() {
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

void SettingIconUI::Start() {
    if (auto* level = Corvane::Core::LevelControllerBase::Instance.Get()) {
        _levelStateConnection = level->OnLevelStateChange.Subscribe(
            [this](const LevelState* state) { OnLevelStateChange(state); });
    }
    // SettingUI registers its Instance in Awake, so it is looked up here and not in this class's
    // Awake. If it is absent, closing the screen does not bring the icon back.
    if (SettingUI* settings = SettingUI::Instance.Get()) {
        _closeConnection = settings->OnCloseButtonClicked.Subscribe([this] { Show(); });
    }
    if (engine::Button* button = m_SettingButton.Get()) {
        _clickConnection = button->OnClick.Subscribe([this] { InvokeOnSettingButtonClicked(); });
    }
    Show();
}

void SettingIconUI::InvokeOnSettingButtonClicked() {
    // Listeners run before the icon starts to hide.
    OnSettingButtonClicked.Raise();
    Hide();
    Corvane::Core::CVMasterAudio::ButtonClick();
}

void SettingIconUI::OnLevelStateChange(const LevelState* levelState) {
    if (levelState == LevelStateCollectionBase::Idle) {
        Show();
    } else if (levelState == Pelloria::Level::LevelStateCollection::CycleEnd ||
               levelState == LevelStateCollectionBase::Completed) {
        Hide();
    }
}
