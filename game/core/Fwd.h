#pragma once
// Forward declarations of the game flow core (level states, level controller and data, scene
// loading, the audio and haptics facades), for headers that only pass pointers around.
namespace Corvane::Core {
class CVMasterAudio;
class GameControllerBase;
class LevelCollectionBase;
class LevelControllerBase;
class LevelDataBase;
class LevelDataManagerBase;
class LevelState;
class LevelStateCollectionBase;
} // namespace Corvane::Core
namespace Corvane::Utilities {
class VibrationController;
} // namespace Corvane::Utilities
namespace Pelloria::Level {
class LevelCollection;
class LevelController;
class LevelData;
class LevelStateCollection;
} // namespace Pelloria::Level
namespace Pelloria::Controllers {
class GameController;
class LevelDataManager;
} // namespace Pelloria::Controllers
namespace CVF::SceneLoading {
class SceneLoader;
class SceneTransition;
} // namespace CVF::SceneLoading
