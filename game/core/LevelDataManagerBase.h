#pragma once
// LevelDataManagerBase: the framework's level data manager. It knows which level of the
// catalogue is played, keeps that choice in the store, builds the level when the scene is made
// and moves to the next or previous level.
//
// Two numbers describe the level and must not be confused:
// - the level index, 0-based position in the catalogue: it picks the level and wraps back to 0
//   after the last one ("cli_");
// - the level number, 1-based, shown to the player and reported: it only grows on the way
//   forward and keeps growing when the index wraps ("cln_").
// Both change in the store only through SetCurrentLevelIndex.
//
// Owns: the level index and number ("cli_", "cln_") and the current level data.
// Listens to: the level state, through its override.
// Raises: nothing.
#include "engine/core/GameObject.h"
#include "engine/events/Connection.h"
#include "game/core/LevelCollectionBase.h"
#include "game/core/LevelState.h"

#include <memory>
#include <string_view>

namespace Corvane::Core {

class LevelDataManagerBase : public engine::Component {
public:
    enum class EnableOrDisable { Enable = 0, Disable = 1 };

    static constexpr std::string_view CURRENT_LEVEL_INDEX = "cli_";
    static constexpr std::string_view CURRENT_LEVEL_NO = "cln_";

    // The scene's data manager, set in its creation step.
    static inline engine::ObjectRef<LevelDataManagerBase> Instance;

    std::shared_ptr<LevelCollectionBase> m_LevelCollection; // the catalogue
    // Test mode picks a level inside the authoring editor; the game never runs there, so it
    // has no effect at run time.
    EnableOrDisable m_TestMode = EnableOrDisable::Disable;
    std::shared_ptr<LevelDataBase> m_CurrentLevelDataBase; // the level in use; empty until built

    int TotalLevelNumber() const;                                // levels in the catalogue
    int CurrentLevelIndex() const { return _currentLevelIndex; } // the index in use, range-corrected

    // Registers as Instance, then builds the level (before any component of the scene starts).
    void Awake() override;
    // Subscribes OnLevelStateChange to the level controller's event.
    void Start() override;

    virtual void OnLevelStateChange(const LevelState* levelState);
    // Unload, then resolve the current level data.
    virtual void Build();
    virtual void Unload();
    // Forgets the level data and erases every stored key of the game, not only the level's.
    virtual void Reset();
    // The stored level to build: an index outside the catalogue (or absent) is taken from the
    // stored number instead, index (number - 1) wrapped round the catalogue; the correction is not
    // stored. nullptr without a catalogue, or with an empty one.
    virtual std::shared_ptr<LevelDataBase> GetCurrentLevelData();
    virtual int GetCurrentLevelIndex(); // the stored index, as stored ("cli_", 0)
    // The stored number ("cln_"); one below 1, absent or of another type gives the in-use index + 1.
    virtual int GetCurrentLevelNo();
    virtual void SetCurrentLevelData();
    // Stores the index, wrapped to 0 at or past the end of the catalogue and raised to 0 when
    // negative, and the number unchanged.
    virtual void SetCurrentLevelIndex(int levelIndex, int levelNo);
    // Stops every tween and reloads the active scene asynchronously, without waiting.
    virtual void LoadAppropriateLevel();
    virtual void NextLevel(); // index + 1, number + 1, then Build
    virtual void
    PreviousLevel(); // index − 1 (wrapping to the last), number − 1, then Build; not below number 1

protected:
    // The store steps of NextLevel and PreviousLevel; PreviousLevel's gives false (and stores
    // nothing) at level number 1.
    void StoreNextLevel();
    bool StorePreviousLevel();
    // The stored index made consistent with the stored number (see GetCurrentLevelData); with
    // `report`, each stored value set aside is logged.
    int ConsistentLevelIndex(bool report);

    int _currentLevelIndex = 0;
    int _currentLevelIndexForTest = 1; // 1-based; the editor's pick in test mode

private:
    engine::ScopedConnection _levelStateConnection;
};

} // namespace Corvane::Core
