#include "app/execution_order.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/ui/EventSystem.h"
#include "game/analytics/AnalyticsController.h"
#include "game/controllers/ArmController.h"
#include "game/controllers/ArmPieceController.h"
#include "game/controllers/CameraController.h"
#include "game/controllers/ChainIK.h"
#include "game/controllers/EffectController.h"
#include "game/controllers/EnergyController.h"
#include "game/controllers/GameStartUpModeController.h"
#include "game/controllers/InputController.h"
#include "game/controllers/PlanesController.h"
#include "game/controllers/TargetController.h"
#include "game/controllers/TipFollower.h"
#include "game/controllers/VacuumEffectsController.h"
#include "game/controllers/WaterFlowEffectsController.h"
#include "game/controllers/tip/SawBladeController.h"
#include "game/controllers/tip/VacuumController.h"
#include "game/controllers/tip/WaterPipeController.h"
#include "game/core/CVMasterAudio.h"
#include "game/core/GameController.h"
#include "game/core/LevelController.h"
#include "game/core/LevelDataManager.h"
#include "game/core/SceneLoader.h"
#include "game/core/SceneTransition.h"
#include "game/debug/Timer.h"
#include "game/economy/BriefCase.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeManager.h"
#include "game/farm_land/Collectable.h"
#include "game/farm_land/CollectablesManager.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/farm_land/GrassFieldController.h"
#include "game/farm_land/GrassSwayController.h"
#include "game/farm_land/Plant.h"
#include "game/farm_land/PlantEffector.h"
#include "game/farm_land/Trees.h"
#include "game/ui/CurrencyUI.h"
#include "game/ui/CustomToggleButton.h"
#include "game/ui/CycleEndReportItem.h"
#include "game/ui/CycleEndUI.h"
#include "game/ui/EnergyArrowAnimation.h"
#include "game/ui/JoystickUI.h"
#include "game/ui/LevelCompletedUI.h"
#include "game/ui/LevelProgressionUI.h"
#include "game/ui/LevelStartTutorialUI.h"
#include "game/ui/MoneyCollectionParticle.h"
#include "game/ui/NextArrowAnimation.h"
#include "game/ui/PlayButtonUI.h"
#include "game/ui/SettingIconUI.h"
#include "game/ui/SettingUI.h"
#include "game/ui/SwappingButtonsUIManager.h"
#include "game/ui/UpgradeUI.h"
#include "game/ui/WaterTankUI.h"
#include "game/utilities/InternetReachabilityService.h"

namespace harvest {

void InstallExecutionOrder() {
    using namespace Pelloria::Controllers;
    using engine::ExecutionOrder;

    ExecutionOrder::Table(-1000)
        // Enters its first Idle in its own start, before any other component has subscribed:
        // nobody hears that Idle, and every later subscriber starts from a settled Idle.
        .Then<Pelloria::Level::LevelController>()
        // Feeds the frame's touches to the UI before any game update reads them, so a press on a
        // button is known to be on the UI in the same frame.
        .Then<engine::EventSystem>()
        // The objects kept across loads: the controller switches the loader and the transition
        // on in its creation step, so the first scene opens uncovering.
        .Then<GameController>()
        .Then<CVF::SceneLoading::SceneLoader>()
        .Then<CVF::SceneLoading::SceneTransition>()
        .Then<Corvane::Utilities::InternetReachabilityService>()
        // Registers before anything can play a button click.
        .Then<Corvane::Core::CVMasterAudio>()
        // Subscribes to the level state before the level data manager: a completion report
        // carries the completed level's number, read before the data manager advances it.
        .Then<AnalyticsController>()
        // Loads the stored balance before the HUD and the upgrade buttons read it.
        .Then<CurrencyManager>()
        // The upgrade panel registers before the upgrade manager takes its three buttons.
        .Then<UpgradeUI>()
        .Then<UpgradeButton>()
        // Binds the buttons and loads the tiers before the arm, the tank and the tool tips read
        // the length, capacity and size at their starts.
        .Then<UpgradeManager>()
        // Its creation step publishes the tool-swap event for the field, the tank, the trees and
        // the tool effects, which subscribe at their starts.
        .Then<SwappingButtonsUIManager>()
        // The steering target, the tank and the tool tips: the tank subscribes to the tool-swap
        // event and the tips read their size tier at their starts; the trees, the collectables
        // and the plants read them through their Instance, set in their creation steps.
        .Then<TargetController>()
        .Then<EnergyController>()
        .Then<Tip::SawBladeController>()
        .Then<Tip::WaterPipeController>()
        .Then<Tip::VacuumController>()
        // Builds the stored level's environment in its creation step;
        // subscribes after analytics (above) and advances the stored level on Completed.
        .Then<LevelDataManager>()
        // Subscribes to the trees and zeroes its counts before the start-up mode controller's
        // first field reset; its Idle reset runs before that controller's, and its Started
        // handler (emptying the reachable trees) before the trees register again.
        .Then<Pelloria::FarmLand::FarmLandManager>()
        .Then<Pelloria::FarmLand::Trees>()
        // After the field manager and the trees, before the arm and its pieces: its field reset
        // follows the manager's zeroed counts, and the tool it hands the arm at start is the one
        // the arm announces and the pieces show. At a later Idle the arm's own choice of tool
        // (heard after this controller's) settles the cycle's first tool.
        .Then<Pelloria::GameStartUpModeController>()
        .Then<ArmController>()
        // The pieces apply the arm's tool at their own start, after the arm announced it.
        .Then<ArmPieceController>()
        // The solver pulls the tip after the target moved in this frame's updates.
        .Then<ChainIK>()
        .Then<TipFollower>()
        .Then<CollectablesManager>()
        .Then<Collectable>()
        .Then<GrassFieldController>()
        .Then<GrassSwayController>()
        .Then<PlantEffector>()
        .Then<Plant>()
        // Reads the stored balance at its start; the currency manager (above) stores every change
        // before it announces it.
        .Then<BriefCase>()
        // Stop their effects at start and listen to the tool-swap button published above.
        .Then<EffectController>()
        .Then<WaterFlowEffectsController>()
        .Then<VacuumEffectsController>()
        .Then<PlanesController>()
        .Then<CameraController>()
        // The touch starter reads the main camera at its start.
        .Then<InputController>()
        // The HUD subscribes after the game's state holders; it only shows what they say.
        .Then<CurrencyUI>()
        .Then<WaterTankUI>()
        .Then<LevelProgressionUI>()
        .Then<JoystickUI>()
        .Then<NextArrowAnimation>()
        .Then<EnergyArrowAnimation>()
        // The end screens wait for CycleEnd and Completed; the completed screen reloads the scene
        // only after every other listener has run.
        .Then<CycleEndUI>()
        .Then<CycleEndReportItem>()
        .Then<LevelCompletedUI>()
        .Then<MoneyCollectionParticle>()
        // The screen registers before the icon follows its close, and loads the stored switches
        // into the facades before anything of the level plays a sound.
        .Then<SettingUI>()
        .Then<SettingIconUI>()
        .Then<CustomToggleButton>()
        // Subscribes after the level controller's first Idle: on a first play its start rule
        // keeps the button hidden, and the next Idle (after a cycle end) shows it.
        .Then<PlayButtonUI>()
        // Subscribes in its creation step, so it hears every state from the first Started on.
        .Then<LevelStartTutorialUI>()
        .Then<Timer>();
}

} // namespace harvest
