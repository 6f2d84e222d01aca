/*
 * Shows or hides the joystick panel as the level state changes and handles the images' alpha apart
 * from that visibility. Start sets the opening condition, and OnLevelStateChange takes over from
 * there.
 */
#include "game/ui/JoystickUI.h"

#include "engine/ui/Image.h"

#include "game/core/LevelController.h"

using Corvane::Core::LevelState;
using Corvane::Core::LevelStateCollectionBase;

void JoystickUI::Awake() {
    Instance = this;
}

void JoystickUI::OnDestroy() {
    // Cleared only while it still points here, so a newer panel that has registered in the
    // meantime stays reachable.
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

void JoystickUI::Start() {
    if (auto* level = Corvane::Core::LevelControllerBase::Instance.Get()) {
        _levelStateConnection = level->OnLevelStateChange.Subscribe(
            [this](const LevelState* state) { OnLevelStateChange(state); });
    }
    const Pelloria::Level::LevelController* level = Pelloria::Level::LevelController::Current();
    if (level && level->FirstTimePlaying()) {
        Show();
    } else {
        Hide();
    }
    // Runs after either branch, so a panel shown on a first play is active yet unseen until
    // Started raises the alpha.
    ChangeAlpha(0.0f);
}

void JoystickUI::ChangeAlpha(float value) {
    for (engine::Image* image : {m_JoystickBackground.Get(), m_JoystickHandle.Get()}) {
        if (image) {
            image->Color.a = value;
        }
    }
}

// States other than these three leave the panel and its alpha as they are.
void JoystickUI::OnLevelStateChange(const LevelState* levelState) {
    if (levelState == LevelStateCollectionBase::Started) {
        Show();
        ChangeAlpha(PLAY_ALPHA);
    } else if (levelState == Pelloria::Level::LevelStateCollection::CycleEnd ||
               levelState == LevelStateCollectionBase::Completed) {
        Hide();
    }
}
