#pragma once
// LevelDataManager: the game's level data manager. It places the current level's environment
// into the scene when the scene is made, stores the next level when a level is completed, and
// changes level by reloading the scene (the manager made with the new scene builds the level
// then stored). It also carries three per-scene switches other parts read.
//
// Owns: the placed environment and the per-scene switches.
// Listens to: the level state (Completed stores the next level).
// Raises: scene reloads through SceneLoader.
#include "game/core/LevelDataManagerBase.h"

namespace Pelloria::Controllers {

class LevelDataManager : public Corvane::Core::LevelDataManagerBase {
public:
    // The live copy of the current level's environment; empty when none is built.
    engine::ObjectRef<engine::GameObject> m_Environment;
    bool m_TurnOffFarmBuildOnLoad = false;       // build nothing at all: no level data, no environment
    bool m_ForceSawBladeMoodOnEachCycle = false; // every cycle starts with the saw blade
    bool m_DisableSwappingButtonReturnCondition = false;

    bool ForceSawBladeMoodOnEachCycle() const { return m_ForceSawBladeMoodOnEachCycle; }
    bool DisableSwappingButtonReturnCondition() const { return m_DisableSwappingButtonReturnCondition; }

    // Replaces the environment by the current level's, built at the scene's root.
    void Build() override;
    // Destroys the environment at once (not at the end of the frame).
    void Unload() override;
    // On Completed, stores the next index and number; nothing is reloaded here.
    void OnLevelStateChange(const Corvane::Core::LevelState* levelState) override;
    // Reloads the active scene through the scene loader, which covers the swap and stops the
    // tweens itself; without a loader in the scene, as the framework does (uncovered).
    void LoadAppropriateLevel() override;
    void NextLevel() override;     // as the framework's, but reloads instead of building in place
    void PreviousLevel() override; // as the framework's, but reloads instead of building in place
};

} // namespace Pelloria::Controllers
