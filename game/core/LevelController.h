#pragma once
// LevelController: the game's level controller. On top of the framework's state and event it
// counts the cycles of the level, remembers whether the player has ever finished a cycle, and
// decides whether a finished cycle ends the cycle or completes the level.
//
// The bookkeeping runs after the listeners have been told, so a CycleEnd or Completed listener
// still reads the number of the cycle that has just ended, and on a first play still reads
// FirstTimePlaying as true.
//
// Owns: the cycle number ("CycleNumber") and the first-play flag ("FIRSTPLAY").
// Listens to: SetAppropriateLevelState calls from the field, the tank and the grass field.
// Raises: OnLevelStateChange, as its base.
#include "game/core/LevelControllerBase.h"

#include <string>
#include <string_view>

namespace Pelloria::Level {

class LevelController : public Corvane::Core::LevelControllerBase {
public:
    // Stored keys: 1 once a first cycle has been finished; the cycle within the current level.
    static constexpr std::string_view FIRST_PLAY_COMPLETED = "FIRSTPLAY";
    static constexpr std::string_view CYCLE_NUMBER = "CycleNumber";

    std::string m_LevelCompletedSFX; // sound group played when the level is completed

    // The scene's controller as the game's own, or nullptr.
    static LevelController* Current() { return dynamic_cast<LevelController*>(Instance.Get()); }

    int CurrentCycleNumber() const { return _currentCycleNumber; } // counting from 1
    bool FirstTimePlaying() const { return _firstTimePlaying; }

    // Registers as Instance and reads the first-play flag and the cycle number.
    void Awake() override;
    // The framework's change and notification, then the first-play flag, the completed sound
    // and the cycle count. Runs its bookkeeping even when the state did not change.
    void SetCurrentLevelState(const LevelState* levelState) override;

    // Ends the running cycle: only while Started with the vacuum pipe active. forceCycleEnd
    // wins over forceLevelComplete; otherwise a whole harvested field completes the level and
    // clears the upgrade tiers first. While a completion is owed (OweCompletion) only the
    // completion (forceLevelComplete) is taken, with whatever tool in hand.
    void SetAppropriateLevelState(bool forceCycleEnd, bool forceLevelComplete);
    // A completion is on its way (the grass field's comes 0.2 s after its last bundle is in):
    // until it comes nothing ends the cycle, so a tank that runs dry meanwhile cannot turn the
    // level's completion into a cycle's end. Only while Started; leaving Started clears it.
    void OweCompletion();

    // Soft shadows on the scene's first light, or none; does nothing without a light.
    void SetShadow(bool value);

private:
    int _currentCycleNumber = 1;
    bool _firstTimePlaying = true;
    bool _completionOwed = false;
};

} // namespace Pelloria::Level
