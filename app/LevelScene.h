#pragma once
// LevelScene: the one level scene of the game, composed anew at every load (every level change
// reloads it), and the environment templates of the levels.
//
// A level scene holds, besides the objects kept across loads (the game controller with the scene
// loader, the transition and the reachability probe, made by the first composition):
//   EventSystem, Main Camera (camera brain), Light, the two virtual cameras
//   Level         LevelController, LevelDataManager (places the environment), AnalyticsController,
//                 CurrencyManager, UpgradeManager, CVMasterAudio, GameStartUpModeController
//   Collectables  CollectablesManager (thrown money lands here)
//   PlayArea      PlanesController and its four border planes
//   Arm           ChainIK, ArmController, the authored pieces and the tool tip (with the plant
//                 effector riding on it)
//   Target        the steering target (TargetController on a body)
//   TipFollower, Tank (EnergyController), Cameras (CameraController), BriefCase, Timer
//   Input         InputController, only with game.json's hud.touchStarter: it starts play on any
//                 touch in the upper screen in any state (the cycle-end screen's continue tap
//                 included), so the game leaves it out and play starts from the play button
//                 and the first-play hint
//   HUD panels    money, tank gauge, level bars, upgrades, joystick, tool-swap button, arrows
//   Screens       cycle end, level completed, settings icon and screen, play button, hint
//                 (Screens.h)
// and the environment the data manager builds from the stored level ("Level/NN"):
//   Level/NN      Floor (a slab under the field), FarmLand (FarmLandManager with the level's built
//                 field), plants along the field, Grass (GrassFieldController and its particle
//                 carpet, on a grass level; the carpet sways around the tool tip)
//
// Elements are laid out under the 1080 x 1920 portrait reference from game.json.
#include "app/GameSettings.h"
#include "app/LevelFiles.h"
#include "app/TierTables.h"
#include "game/controllers/ArmTemplates.h"
#include "game/core/LevelCollection.h"
#include "game/farm_land/FieldTemplates.h"

#include <memory>
#include <vector>

namespace harvest {

// Everything read at start-up that the compositions use; lives as long as the game.
struct SceneAssets {
    GameSettings settings;
    Pelloria::Controllers::ArmSettings arm;
    Pelloria::FarmLand::FieldTemplateData field;
    TierTables tiers;
    std::vector<LevelFile> levels;
    std::shared_ptr<Pelloria::Level::LevelCollection> catalogue;
};

// The physics layer of the steering target's body; it meets nothing.
inline constexpr int TARGET_LAYER = 8;
// The physics layer of the plant effector on the tool tip; it meets only the plants.
inline constexpr int PLANT_EFFECTOR_LAYER = 14;
// The physics layer of the trees' resistance capsules (solid while the saw is in hand). Thrown
// collectables never meet it: they fly out of the crown of a tree that is
// chopped with the saw in hand, right where the capsule stands.
inline constexpr int RESISTANCE_LAYER = 15;

// Registers one environment template per level of `assets.levels`.
void RegisterEnvironmentTemplates(const SceneAssets& assets);

// Composes the level scene into the active scene (call inside the scene manager's composition).
void ComposeLevelScene(const SceneAssets& assets);

// The level the data manager will build: the stored index ("cli_") clamped into the catalogue.
int StoredLevelIndex(const SceneAssets& assets);

} // namespace harvest
