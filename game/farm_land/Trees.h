#pragma once
// Trees: one plantable cell of the field — dry soil, a wet-soil overlay, a tree that grows once
// the patch has been watered, the tree's collectables, and a ground piece that rises where the
// tree stood once it has been chopped.
//
// Life cycle: NotGrown -> Growing (first spray) -> FullyGrown (all water in) -> Chopped (health
// used up by the saw) -> CollectedMoney (every collectable taken). ResetTree goes back to
// NotGrown from anywhere, ActiveWetSoil to FullyGrown. Every transition raises OnTreeStateChange,
// also when the state does not change; the field manager counts them.
//
// The tree learns of the tools through its trigger volume (a TriggerEventLauncher): a spray
// report (layer 10) adds the tank's water rate, a saw report (layer 7) takes cutting speed x
// frame time off the health. Reports are ignored outside Started, with an empty tank or while
// the player does not steer.
//
// The growth is shown late on purpose: after watering it waits the manager's TreeGrowUpDelay
// (unscaled), and a reset field grows in a wave along z (m_GrowthDelay seconds per unit past
// z = 2.5). Taking the saw shows every pending growth at once.
//
// Trees DOES NOT move its collectables; the collectables manager throws them and each one
// collects itself (Collectable.h).
//
// Owns: its state, water, health, collectables and its soil, tree and ground pieces.
// Listens to: its trigger relay's stay reports, the level state, the arm's OnArmStateChanged, the
//   tool-swap button's OnArmButtonClick, the tank's OnEnergyTankEmpty.
// Raises: OnTreeStateChange, OnTreeChopped; registers in FarmLandManager's reachable trees.
#include "game/farm_land/FarmLandBlockBaseData.h"
#include "game/farm_land/TreeEnums.h"

#include "engine/core/GameObject.h"
#include "engine/events/Connection.h"
#include "engine/events/Event.h"
#include "engine/physics/Fwd.h"
#include "engine/render/Fwd.h"
#include "engine/tween/Tween.h"
#include "game/controllers/ArmType.h"
#include "game/core/Fwd.h"
#include "game/farm_land/Fwd.h"
#include "game/tiled_level_system/Fwd.h"
#include "game/utilities/Fwd.h"

#include <functional>
#include <string>
#include <vector>

namespace Pelloria::FarmLand {

class Trees final : public FarmLandBlockBaseData {
public:
    static constexpr float GROUND_Y_OFFSET = -0.25f; // local y of the hidden ground piece

    // --- configuration (the template's values replace these creation defaults)
    TreeState m_CurrentTreeState = TreeState::NotGrown; // the template's value is the state at load
    TreeType m_TreeType = TreeType::None;
    float m_GroundMovementDuration = 0.3f;       // seconds, each of the ground piece's two steps
    float m_CuttingSpeed = 0.0f;                 // health per second of saw contact; health starts at 1
    float m_NeededWaterAmount = 10.0f;           // water that finishes the watering
    float m_CurrentWaterAmount = 0.0f;           // water received so far
    engine::ObjectRef<engine::Transform> m_Tree; // the tree's visual root; scale 0 while not shown
    engine::ObjectRef<engine::Transform>
        m_Ground; // shown after chopping; hidden at y GROUND_Y_OFFSET, scale 0
    engine::ObjectRef<TiledLevelSystem::TileableLevelBlock> m_Soil;    // dry soil piece
    engine::ObjectRef<TiledLevelSystem::TileableLevelBlock> m_WetSoil; // wet soil piece (a WetSoilBlock)
    engine::ObjectRef<Corvane::Utilities::TriggerEventLauncher> m_TreeEventLauncher; // trigger volume
    engine::ObjectRef<engine::CapsuleCollider> m_ResistanceCollider; // solid while the saw is active
    engine::ObjectRef<engine::ParticleSystem> m_CuttingParticles;    // played on every cutting contact
    engine::ObjectRef<engine::ParticleSystem> m_SparklesParticles;   // grown Apple and Diamond trees
    bool m_HasVisualState = false;
    engine::ObjectRef<Pelloria::Controllers::TreeVisualStateManager> m_TreeVisualStateManager;
    std::vector<engine::ObjectRef<Collectable>> m_Fruits; // the tree's collectables, all of one value
    std::string m_CutSFX;                                 // sound group played on each cutting contact
    std::string m_FullyCutSFX;                            // sound group played when cut down
    float m_GrowthDelay = 0.1f;                           // seconds per unit of world z of the growth wave

    // Raised on every state change, with the new state.
    engine::Event<TreeState> OnTreeStateChange;
    // Raised when the tree's money has been fully collected (CollectedMoney), with m_TreeType.
    engine::Event<TreeType> OnTreeChopped;

    // --- properties
    float MaxRange() const { return m_NeededWaterAmount; }
    TiledLevelSystem::TileableLevelBlock* Soil() const;
    TiledLevelSystem::TileableLevelBlock* WetSoil() const;
    float CurrentWaterAmount() const { return m_CurrentWaterAmount; }
    void SetCurrentWaterAmount(float amount) { m_CurrentWaterAmount = amount; }
    TreeState CurrentTreeState() const { return m_CurrentTreeState; }
    void SetCurrentTreeState(TreeState state) { m_CurrentTreeState = state; } // no notification
    float TreeHealth() const { return _treeHealth; }

    // --- operations
    // Authoring (BuildFarmLand): tree hidden (or at the first visual piece's size), ground hidden,
    // the tree's PlantGrowth looked up.
    void Init() override;
    // Back to NotGrown: wet soil off, dry soil and box collider on, water 0, tree hidden at once,
    // trigger relay on; the ground hides with its animation unless disableShowGroundCall.
    void ResetTree(bool disableShowGroundCall);
    void ResetMoney(); // switches the trigger relay's object on
    // Watering complete: wet soil on (faded in unless doImmediate), FullyGrown, health 1.
    void ActiveWetSoil(bool doImmediate);
    // Shows the growth of a FullyGrown tree once: now, or after the wave delay. cancelPerlinDelay
    // replaces a pending wave delay by this call.
    void GrowTree(bool doImmediate, bool cancelPerlinDelay);
    void InitializeAsFullyGrown(); // ActiveWetSoil(true), GrowTree(false, false)
    // The vacuum start-up's tree: wet, fully grown but not shown, its money laid out on the
    // ground and its ground shown at once. It waits for that money (ExpectsItsMoney) without
    // having been chopped, so the money ends no cycle and harvests nothing (FarmLandManager).
    void InitializeAsVacuumMoneyMode();
    void FillUpWater(float waterAmount);
    // Shows (rise, then grow; then onComplete) or hides (shrink, then sink) the ground piece,
    // each step over m_GroundMovementDuration, or at once with doImmediate.
    void ShowGround(bool doShow, std::function<void()> onComplete, bool doImmediate);
    // CollectedMoney once every collectable of m_Fruits is collected (also when there are none),
    // only while the tree waits for its money.
    void CheckForCompletion();
    // Chopped, or its money laid out by the vacuum start-up and not all collected yet.
    bool ExpectsItsMoney() const { return m_CurrentTreeState == TreeState::Chopped || _moneyLaidOut; }
    bool MoneyLaidOut() const { return _moneyLaidOut; }
    void SetTreeState(TreeState treeState);
    int GetCollectiblesNoOnTree() const; // entries of m_Fruits
    int GetCollectableAmount() const;    // the money the tree yields: first value x count

    // The contact handler of the trigger relay's stay event (public for the relay's binding).
    void OnContactStay(engine::GameObject* trigger, engine::Collider* other);

    void Start() override;
    void OnDestroy() override;

private:
    void OnArmButtonClick(Pelloria::Controllers::ArmType armType);
    void OnLevelStateChange(const Corvane::Core::LevelState* levelState);
    void ArmTypeChange(Pelloria::Controllers::ArmType armType);
    void OnEnergyTankEmpty();
    void RegisterForSaw();
    void RegisterForWaterPipe();
    bool IsWithinArmReach(float toolAllowance) const;
    void CutTree();
    void SpawnCollectable();
    void DeactivateSoil();
    void SetBoxColliderEnabled(bool enabled);
    static void SetObjectActive(engine::Component* component, bool active);

    float _treeHealth = 1.0f;
    engine::ObjectRef<::FarmLand::PlantGrowth> _treeGrowth;
    bool _treeIsGrowingFully = false;
    bool _moneyLaidOut = false;      // by the vacuum start-up; until collected or the tree is reset
    engine::Tween _treeGrowingTween; // the pending growth after watering
    engine::Tween _perlinDelay;      // the pending wave-delayed growth
    engine::Tween _groundTween;      // the ground piece's running animation
    std::vector<engine::ScopedConnection> _connections; // made at start, removed when destroyed
};

} // namespace Pelloria::FarmLand
