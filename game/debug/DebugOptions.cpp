/*
 * Builds a page of debug options and turns the tester's edits into calls on the scene's managers.
 * The constructor binds each option to static functions, so typed values sit in static fields
 * until an action such as LoadLevel or TestVibration uses them. Managers are looked up anew on
 * each action, since a scene reload can replace them. Register creates the page and
 * ResetStaticState takes it down again.
 */
#include "game/debug/DebugOptions.h"

#include "engine/debugpanel/DebugPanel.h"
#include "engine/render/OutlineEffect.h"
#include "engine/store/Store.h"
#include "game/core/DevelopmentSwitch.h"
#include "game/core/LevelController.h"
#include "game/core/LevelDataManagerBase.h"
#include "game/core/VibrationController.h"

using Corvane::Core::LevelDataManagerBase;

void DebugOptions::Register() {
    if (Current) {
        return;
    }
    // Current doubles as the "already registered" mark, so it is filled here and emptied only by
    // ResetStaticState, after which Register builds a new page.
    Current = std::make_shared<DebugOptions>();
    engine::DebugPanel::Current().AddOptionContainer(Current);
}

DebugOptions::DebugOptions() {
    AddAction("Level Navigation", "NextLevel", &DebugOptions::NextLevel);
    AddAction("Level Navigation", "PreviousLevel", &DebugOptions::PreviousLevel);
    AddInt("Level Navigation", "LevelNumber", &DebugOptions::LevelNumber, &DebugOptions::SetLevelNumber);
    AddAction("Level Navigation", "LoadLevel", &DebugOptions::LoadLevel);

    AddFloat("Vibration", "VibrationDuration", &DebugOptions::VibrationDuration,
             &DebugOptions::SetVibrationDuration);
    AddFloat("Vibration", "VibrationAmplitude", &DebugOptions::VibrationAmplitude,
             &DebugOptions::SetVibrationAmplitude);
    AddFloat("Vibration", "VibrationFrequency", &DebugOptions::VibrationFrequency,
             &DebugOptions::SetVibrationFrequency);
    AddAction("Vibration", "TestVibration", &DebugOptions::TestVibration);

    // The chosen number is cast straight to the enum and back, so the order of these labels must
    // agree with the enum's values.
    AddChoice(
        "StartingMood", "GameStartUpMood", {"Default", "SawMode", "VacuumMode"},
        [] { return static_cast<int>(_gameStartUpMood); },
        [](int value) { _gameStartUpMood = static_cast<GameStartUpMoods>(value); });
    AddAction("StartingMood", "SetStartingMood", &DebugOptions::SetStartingMood);

    AddAction("Utilities", "ToggleOutline", &DebugOptions::ToggleOutline);
    AddAction("Utilities", "ToggleShadow", &DebugOptions::ToggleShadow);
    AddAction("Utilities", "ClearAll", &DebugOptions::ClearAll);
    // Bound directly to the development switch; the page keeps no copy of its own that could fall
    // out of step.
    AddBool(
        "Utilities", "DevelopmentKeys", [] { return Corvane::Core::DevelopmentSwitch::IsOn; },
        [](bool on) { Corvane::Core::DevelopmentSwitch::IsOn = on; });
}

void DebugOptions::NextLevel() {
    if (auto* manager = LevelDataManagerBase::Instance.Get()) {
        manager->NextLevel();
    }
}

void DebugOptions::PreviousLevel() {
    if (auto* manager = LevelDataManagerBase::Instance.Get()) {
        manager->PreviousLevel();
    }
}

// SetCurrentLevelIndex takes a zero-based catalogue index and the level number to go with it. With
// 10 levels, 7 gives (6, 7), 23 gives (2, 23), and 0 or -4 gives (0, 1). With an empty catalogue a
// number of 1 or more stores nothing, which also keeps the modulo from dividing by zero.
void DebugOptions::LoadLevel() {
    auto* manager = LevelDataManagerBase::Instance.Get();
    if (!manager) {
        return;
    }
    const int total = manager->TotalLevelNumber();
    if (_levelNumber < 1) {
        // There is no level 0 or below: the first level, with its own number.
        manager->SetCurrentLevelIndex(0, 1);
    } else if (_levelNumber <= total) {
        manager->SetCurrentLevelIndex(_levelNumber - 1, _levelNumber);
    } else if (total > 0) {
        // Past the end: wrap round the catalogue, keeping the number the tester typed.
        manager->SetCurrentLevelIndex((_levelNumber - 1) % total, _levelNumber);
    }
    manager->LoadAppropriateLevel();
}

void DebugOptions::TestVibration() {
    Corvane::Utilities::VibrationController::PlayContinuous(_v_duration, _v_amplitude, _v_frequency);
}

// Choosing a mode in the list only changes the static value; the running scene gets it here.
void DebugOptions::SetStartingMood() {
    if (auto* controller = Pelloria::GameStartUpModeController::Instance.Get()) {
        controller->SetStartUpMood(_gameStartUpMood);
    }
}

void DebugOptions::ToggleOutline() {
    // The page flips its own flag instead of asking the effect for its state. The flag starts as
    // true, so the first press turns the outline off.
    _outlineEnabled = !_outlineEnabled;
    engine::OutlineEffect::SetOnMainCamera(_outlineEnabled);
}

void DebugOptions::ToggleShadow() {
    // Flipped before the lookup, so the flag changes even in a scene without a level controller.
    _shadowEnabled = !_shadowEnabled;
    if (auto* controller = Pelloria::Level::LevelController::Current()) {
        controller->SetShadow(_shadowEnabled);
    }
}

void DebugOptions::ClearAll() {
    // A live manager does the work through its own Reset; the store is wiped directly only where
    // there is none.
    if (auto* manager = LevelDataManagerBase::Instance.Get()) {
        manager->Reset();
    } else {
        engine::Store::Current().DeleteAll();
    }
}

void DebugOptions::ResetStaticState() {
    _levelNumber = 0;
    _v_duration = 0;
    _v_amplitude = 0;
    _v_frequency = 0;
    _gameStartUpMood = GameStartUpMoods::Default;
    _outlineEnabled = true;
    _shadowEnabled = true;
    Corvane::Core::DevelopmentSwitch::IsOn = false;
    if (Current) {
        // The panel is given the raw pointer, so the page has to be removed before Current lets go
        // of it.
        engine::DebugPanel::Current().RemoveOptionContainer(Current.get());
        Current.reset();
    }
}
