#pragma once
// DebugOptions: the game's page of the in-game debug panel — level navigation, a haptics
// tester, the start-up mode, outline and shadow switches, and erasing every stored key.
//
// The values live in static storage, so a scene reload (every level change) keeps what the
// tester typed; a restart of the application does not. The page is registered once per run,
// after the first scene has loaded: call Register() then; later calls change nothing.
//
// Every action reaches the scene's managers through their Instance and does nothing where the
// scene has none.
//
// Owns: the page's values (static, across scene loads).
// Listens to: the debug panel's edits.
// Raises: level changes through LevelDataManager, the start-up mode, haptics tests, the outline and
//   shadow switches, erasing the store.
#include "engine/debugpanel/DebugOptionContainer.h"
#include "game/controllers/GameStartUpModeController.h"

#include <memory>

class DebugOptions : public engine::DebugOptionContainer {
public:
    using GameStartUpMoods = Pelloria::GameStartUpModeController::GameStartUpMoods;

    // The page the panel shows; empty until Register().
    static inline std::shared_ptr<DebugOptions> Current;

    // Creates the page, stores it in Current and adds it to the debug panel; once per run.
    static void Register();

    DebugOptions(); // lays out the options, category by category

    // --- values: they only read and write their static fields
    static int LevelNumber() { return _levelNumber; }
    static void SetLevelNumber(int value) { _levelNumber = value; }
    static float VibrationDuration() { return _v_duration; } // seconds
    static void SetVibrationDuration(float value) { _v_duration = value; }
    static float VibrationAmplitude() { return _v_amplitude; }
    static void SetVibrationAmplitude(float value) { _v_amplitude = value; }
    static float VibrationFrequency() { return _v_frequency; }
    static void SetVibrationFrequency(float value) { _v_frequency = value; }
    static GameStartUpMoods GameStartUpMood() { return _gameStartUpMood; }
    static void SetGameStartUpMood(GameStartUpMoods value) { _gameStartUpMood = value; }
    static bool OutlineEnabled() { return _outlineEnabled; }
    static bool ShadowEnabled() { return _shadowEnabled; }

    // --- actions
    static void NextLevel();     // store the next level and reload
    static void PreviousLevel(); // store the previous level and reload (not below level 1)
    // Stores the chosen level, then reloads the scene with the stored level in every case. A
    // number past the end of the catalogue wraps as the catalogue does on the way forward:
    // index (number - 1) mod catalogue size, the number kept as typed.
    static void LoadLevel();
    static void TestVibration();   // a constant vibration with the three values
    static void SetStartingMood(); // applies the chosen start-up mode at once
    static void ToggleOutline();   // flips the switch, then the main camera's outline effect
    static void ToggleShadow();    // flips the switch, then the scene light's shadows
    // Erases every stored key (level, cycle, money, upgrades, field, settings); the running
    // scene keeps its values in memory until it is reloaded.
    static void ClearAll();

    // Puts the static values back as they are when the application starts and takes the page
    // off the panel. For tests of a program full of "runs".
    static void ResetStaticState();

private:
    static inline int _levelNumber = 0;
    static inline float _v_duration = 0;
    static inline float _v_amplitude = 0;
    static inline float _v_frequency = 0;
    static inline GameStartUpMoods _gameStartUpMood = GameStartUpMoods::Default;
    static inline bool _outlineEnabled = true;
    static inline bool _shadowEnabled = true;
};
