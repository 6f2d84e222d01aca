#pragma once
// GameStartUpModeController: opens a level's first cycle with a later stage of the farming loop
// when the level is configured so — the saw mode (every tree grown, the saw blade in hand) or the
// vacuum mode (the money lying on the ground, the vacuum pipe in hand). Once a cycle of the level
// has ended, later cycles start the default way (water pipe, bare soil) until the level is
// completed. Whether the mode has been played is stored under "a_p_o", written at every level
// state change, so a restart in mid-level does not replay it.
//
// Start order: this controller's Start runs after the field manager's and before the arm's and
// its pieces', and its Idle handler after the field manager's (the execution-order table fixes
// it), so the tool it hands over is the one the arm shows.
//
// The tool it hands over goes to the scene's SwappingButtonsUIManager (UpdateArmStateChange, which
// announces it to every listener of OnArmButtonClick) and then to m_ARMController; without a
// button only the arm takes it.
//
// Owns: the start-up mode and the stored "a_p_o" flag.
// Listens to: the level state.
// Raises: FarmLandManager::ResetFarm for the mode, the tool through
//   SwappingButtonsUIManager::UpdateArmStateChange, then the arm's ActiveArm.
#include "engine/core/GameObject.h"
#include "engine/events/Connection.h"
#include "game/controllers/ArmType.h"
#include "game/controllers/Fwd.h"
#include "game/core/LevelState.h"
#include "game/farm_land/Fwd.h"

#include <cstdint>
#include <string_view>

namespace Pelloria {

class GameStartUpModeController : public engine::Component {
public:
    enum class GameStartUpMoods : std::int32_t {
        Default = 0,    // water pipe; bare soil
        SawMode = 1,    // saw blade; every tree fully grown
        VacuumMode = 2, // vacuum pipe; every tree's money on the ground
    };

    // The scene's start-up mode controller, set in its creation step.
    static inline engine::ObjectRef<GameStartUpModeController> Instance;

    static constexpr std::string_view ALREADY_PLAYED_ONCE = "a_p_o"; // stored 1 once the mode has been played

    GameStartUpMoods m_GameStartUpMode = GameStartUpMoods::Default;
    engine::ObjectRef<Controllers::ArmController> m_ARMController;

    // --- properties
    GameStartUpMoods GameStartUpMode() const { return m_GameStartUpMode; }
    bool AlreadyPlayedOnce() const { return _alreadyPlayedOnce; }

    // --- operations
    bool IsPlayedOnce() const; // the stored "a_p_o" (default 0) is 1
    // Resets the field for the mode (or the default once played) and hands the arm its tool.
    void OnStartUpModeChange();
    // The tool-swap button announces the tool, then the arm's ActiveArm takes it.
    void SetArmMode(Controllers::ArmType armType);
    void SawMode() { SetArmMode(Controllers::ArmType::SawBlade); }
    void VacuumMode() { SetArmMode(Controllers::ArmType::VacuumPipe); }
    // The debug options' switch: set the mode and apply it at once, whatever the level state.
    void SetStartUpMood(GameStartUpMoods gameStartUpMoods);
    // Authoring: the mode was changed in the editor; forget the stored flag, then apply.
    void OnStartUpModeChangeInEditor();

    // --- lifecycle
    void Awake() override; // registers as Instance and reads the played flag
    void Start() override; // takes the field manager, applies the mode, subscribes

    // --- handlers
    void OnLevelStateChange(const Corvane::Core::LevelState* levelState);

private:
    static bool ForceSawBladeMoodOnEachCycle();

    engine::ObjectRef<FarmLand::FarmLandManager> _farmLandManager;
    bool _alreadyPlayedOnce = false;
    engine::ScopedConnection _levelStateConnection;
};

} // namespace Pelloria
