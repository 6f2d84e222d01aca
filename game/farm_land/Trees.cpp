/*
 * Drives one field patch through watering, growth, cutting and payout, with the stored state
 * deciding which calls take effect. Start subscribes the handlers; contact reports then lead
 * either through FillUpWater to ActiveWetSoil and a delayed GrowTree, or through falling health to
 * CutTree. CheckForCompletion closes the cycle and ResetTree opens the next one. Order matters:
 * GrowTree does nothing until ActiveWetSoil has made the tree FullyGrown. The flag
 * _treeIsGrowingFully stands for a growth that is pending or already shown, and keeps it from
 * being started twice.
 */
#include "game/farm_land/Trees.h"

#include "game/controllers/ArmController.h"
#include "game/controllers/EnergyController.h"
#include "game/controllers/tip/GameLayers.h"
#include "game/controllers/tip/SawBladeController.h"
#include "game/controllers/tip/WaterPipeController.h"
#include "game/core/CVMasterAudio.h"
#include "game/core/LevelControllerBase.h"
#include "game/core/VibrationController.h"
#include "game/farm_land/Collectable.h"
#include "game/farm_land/CollectablesManager.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/farm_land/PlantGrowth.h"
#include "game/farm_land/TreeVisualStateManager.h"
#include "game/tiled_level_system/TileableLevelBlock.h"
#include "game/tiled_level_system/WetSoilBlock.h"
#include "game/ui/SwappingButtonsUIManager.h"
#include "game/utilities/TriggerEventLauncher.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

#include <glm/glm.hpp>

#include <algorithm>

// Sections: set-up | state | watering and growth | ground piece | collectables | contacts | tools |
// small helpers

namespace Pelloria::FarmLand {

namespace {

// The physics layers of the tools' colliders that a tree reacts to.
constexpr int FINS_LAYER = Pelloria::Constants::GameLayers::FINS;           // the saw blade
constexpr int HUSH_PIPE_LAYER = Pelloria::Constants::GameLayers::HUSH_PIPE; // the water pipe's spray

// The world z at which the growth wave starts: trees nearer than this grow at once.
constexpr float GROWTH_WAVE_START_Z = 2.5f;
// Sparkles of a grown Apple or Diamond tree start this long after the tool is set (unscaled).
constexpr float SPARKLES_DELAY = 1.2f;
// How long a chopped tree takes to shrink away.
constexpr float TREE_SHRINK_DURATION = 0.2f;

bool Sparkles(TreeType type) {
    return type == TreeType::Apple || type == TreeType::Diamond;
}

// Without a level controller this is false, so contacts and the saw button have no effect then.
bool LevelIsStarted() {
    auto* level = Corvane::Core::LevelControllerBase::Instance.Get();
    return level && level->CurrentState() == Corvane::Core::LevelStateCollectionBase::Started;
}

} // namespace

// ---------------------------------------------------------------------------- set-up

void Trees::Init() {
    if (auto* tree = m_Tree.Get()) {
        float scale = 0.0f;
        if (m_HasVisualState) {
            auto* visuals = m_TreeVisualStateManager.Get();
            if (visuals && !visuals->TreeVisualPieces().empty()) {
                // The upper bound is the inclusive end of a look's range, so the size still
                // belongs to the first look: a range of 0 to 0.4 gives scale 0.4.
                scale = visuals->TreeVisualPieces().front().ApplicableRange().y;
            }
        }
        tree->SetLocalScale(glm::vec3(scale));
        _treeGrowth = tree->GetGameObject().GetComponent<::FarmLand::PlantGrowth>();
    }
    if (auto* ground = m_Ground.Get()) {
        ground->SetLocalScale(glm::vec3(0.0f));
    }
}

void Trees::Start() {
    // Each source is optional and is looked up only here. One that does not exist yet at this
    // moment is not subscribed to later, so the tree would not hear its events.
    if (auto* launcher = m_TreeEventLauncher.Get()) {
        _connections.emplace_back(launcher->TriggerStayEvent.Subscribe(
            [this](engine::GameObject* trigger, engine::Collider* other) { OnContactStay(trigger, other); }));
    }
    if (auto* swapButton = SwappingButtonsUIManager::Instance.Get()) {
        _connections.emplace_back(swapButton->OnArmButtonClick.Subscribe(
            [this](Controllers::ArmType armType) { OnArmButtonClick(armType); }));
    }
    if (auto* level = Corvane::Core::LevelControllerBase::Instance.Get()) {
        _connections.emplace_back(level->OnLevelStateChange.Subscribe(
            [this](const Corvane::Core::LevelState* state) { OnLevelStateChange(state); }));
    }
    if (auto* arm = Controllers::ArmController::Instance.Get()) {
        _connections.emplace_back(arm->OnArmStateChanged.Subscribe(
            [this](Controllers::ArmType armType) { ArmTypeChange(armType); }));
    }
    if (auto* tank = Controllers::EnergyController::Instance.Get()) {
        _connections.emplace_back(tank->OnEnergyTankEmpty.Subscribe([this] { OnEnergyTankEmpty(); }));
    }
    for (const auto& fruit : m_Fruits) {
        if (auto* collectable = fruit.Get()) {
            collectable->SetInitialPos();
        }
    }
}

void Trees::OnDestroy() {
    // The handlers capture this, so they must be disconnected before the tree is gone.
    _connections.clear();
}

TiledLevelSystem::TileableLevelBlock* Trees::Soil() const {
    return m_Soil.Get();
}
TiledLevelSystem::TileableLevelBlock* Trees::WetSoil() const {
    return m_WetSoil.Get();
}

// ---------------------------------------------------------------------------- state

void Trees::SetTreeState(TreeState treeState) {
    // The state is stored before the event is raised, so a listener that reads CurrentTreeState
    // sees the new value. The health is refilled only after that event.
    m_CurrentTreeState = treeState;
    OnTreeStateChange.Raise(treeState);
    if (treeState == TreeState::FullyGrown) {
        _treeHealth = 1.0f;
    } else if (treeState == TreeState::CollectedMoney) {
        // Despite its name this event marks the end of the payout, not the cut: entering Chopped
        // raises only OnTreeStateChange.
        OnTreeChopped.Raise(m_TreeType);
    }
}

void Trees::ResetTree(bool disableShowGroundCall) {
    // Both flags describe the finished cycle. Left set, the first would make GrowTree return early
    // in the next cycle, and the second would keep the tree waiting for money.
    _treeIsGrowingFully = false;
    _moneyLaidOut = false;
    // A growth still waiting from before the reset must not show a tree on the dry patch.
    _treeGrowingTween.Kill();
    _perlinDelay.Kill();
    SetObjectActive(m_WetSoil.Get(), false);
    SetTreeState(TreeState::NotGrown);
    SetBoxColliderEnabled(true);
    m_CurrentWaterAmount = 0.0f;
    SetObjectActive(m_Soil.Get(), true);
    // With the flag set, the ground piece is left as it is; otherwise it shrinks and sinks over
    // its normal animation.
    if (!disableShowGroundCall) {
        ShowGround(false, nullptr, false);
    }
    if (auto* tree = m_Tree.Get()) {
        tree->SetLocalScale(glm::vec3(0.0f));
    }
    ResetMoney();
}

void Trees::ResetMoney() {
    SetObjectActive(m_TreeEventLauncher.Get(), true);
}

void Trees::InitializeAsFullyGrown() {
    // Must come before GrowTree, which returns at once for a tree that is not FullyGrown. The
    // growth then follows the wave delay.
    ActiveWetSoil(true);
    GrowTree(false, false);
}

void Trees::InitializeAsVacuumMoneyMode() {
    ActiveWetSoil(true);
    SpawnCollectable();
    ShowGround(
        true, [this] { DeactivateSoil(); }, true);
    // Fully grown but never chopped: the tree is not shown and nothing can touch it, while its
    // money lies out. The money ends no cycle: the field ends the cycle when the last of it is
    // in, or the tank does when it runs dry.
    SetObjectActive(m_TreeEventLauncher.Get(), false);
    SetBoxColliderEnabled(false);
    if (auto* tree = m_Tree.Get()) {
        tree->SetLocalScale(glm::vec3(0.0f));
    }
    // Makes ExpectsItsMoney true although the state is FullyGrown, so CheckForCompletion can later
    // move this tree to CollectedMoney.
    _moneyLaidOut = true;
}

// ---------------------------------------------------------------------------- watering and growth

void Trees::FillUpWater(float waterAmount) {
    if (m_CurrentTreeState == TreeState::NotGrown) {
        // The first spray removes the solid collider. Later sprays find the state at Growing and
        // skip this block, so the state event for Growing is raised once per watering.
        if (auto* resistance = m_ResistanceCollider.Get()) {
            resistance->SetEnabled(false);
        }
        SetTreeState(TreeState::Growing);
    }
    // Water arriving after completion is dropped here, because the state is FullyGrown by then.
    // The completion steps below therefore run once per cycle.
    if (m_CurrentTreeState != TreeState::Growing) {
        return;
    }
    m_CurrentWaterAmount = std::clamp(m_CurrentWaterAmount + waterAmount, 0.0f, m_NeededWaterAmount);
    // The exact comparison works because clamp returns the limit itself: at 9.8 of 10, a spray of
    // 0.5 gives exactly 10, not 10.3.
    if (m_CurrentWaterAmount != m_NeededWaterAmount) {
        return;
    }
    auto* manager = FarmLandManager::Instance.Get();
    if (manager) {
        manager->SetUnGrownTrees(manager->UnGrownTrees() + 1);
    }
    ActiveWetSoil(false);
    // Without a manager the growth waits 4 seconds. The delayed call grows the tree at once when
    // it fires, so the wave delay is not added on top.
    const float delay = manager ? manager->TreeGrowUpDelay() : 4.0f;
    _treeGrowingTween = engine::Tweens::DelayedCall(
        delay, [this] { GrowTree(true, false); }, true);
    _treeGrowingTween.SetLink(GetGameObject());
}

void Trees::ActiveWetSoil(bool doImmediate) {
    // Filled here too, since the start-up modes call this without any spraying and the amount has
    // to match the FullyGrown state.
    m_CurrentWaterAmount = m_NeededWaterAmount;
    // The overlay is switched on before the manager refreshes and the wetting starts, and the
    // state changes last, so state listeners find the wet soil already in place.
    SetObjectActive(m_WetSoil.Get(), true);
    if (auto* manager = FarmLandManager::Instance.Get()) {
        manager->UpdateWetSoil();
    }
    if (auto* wet = GetGameObject().GetComponentInChildren<SoilTile::WetSoilBlock>(true)) {
        wet->GetWet(doImmediate);
    }
    SetTreeState(TreeState::FullyGrown);
    _treeHealth = 1.0f;
}

void Trees::GrowTree(bool doImmediate, bool cancelPerlinDelay) {
    // This call takes over from a growth still waiting after watering, for example when the saw
    // button is pressed during that wait.
    _treeGrowingTween.Kill();
    // A pending wave delay has already set _treeIsGrowingFully, so the flag must be cleared as
    // well or the check below would refuse the replacement growth.
    if (cancelPerlinDelay && _perlinDelay.IsActive()) {
        if (!_perlinDelay.IsComplete()) {
            _perlinDelay.Kill();
        }
        _treeIsGrowingFully = false;
    }
    // Stops a second growth of the same tree, and any growth of one that is still dry, partly
    // watered or already chopped.
    if (_treeIsGrowingFully || m_CurrentTreeState != TreeState::FullyGrown) {
        return;
    }
    _treeIsGrowingFully = true;
    auto* tree = m_Tree.Get();
    _treeGrowth = tree ? tree->GetGameObject().GetComponentInChildren<::FarmLand::PlantGrowth>() : nullptr;
    // The growth component is read when the lambda runs, not when it is made, because the wave
    // delay may run it much later.
    auto grow = [this] {
        if (auto* growth = _treeGrowth.Get()) {
            growth->Grow();
        }
    };
    if (doImmediate) {
        grow();
        return;
    }
    // Trees further along z grow later, so a reset field grows in a wave; the nearest ones,
    // whose delay comes out zero or negative, grow without waiting.
    const float delay = m_GrowthDelay * (GetTransform().Position().z - GROWTH_WAVE_START_Z);
    // With m_GrowthDelay 0.1, a tree at z = 12.5 waits 0.1 * 10 = 1 second, while one at z = 2
    // gets -0.05 and grows now.
    if (delay <= 0.0f) {
        grow();
        return;
    }
    _perlinDelay = engine::Tweens::DelayedCall(delay, grow, true);
    _perlinDelay.SetLink(GetGameObject());
}

// ---------------------------------------------------------------------------- ground piece

void Trees::ShowGround(bool doShow, std::function<void()> onComplete, bool doImmediate) {
    // A new animation replaces one still running, so the two never fight over the piece.
    _groundTween.Kill();
    auto* ground = m_Ground.Get();
    const float d = doImmediate ? 0.0f : m_GroundMovementDuration;
    // A duration of 0 or less takes the same path as doImmediate. A tree without a ground piece
    // comes here too, so its callback still runs and CutTree's soil clean-up is not lost.
    if (!ground || d <= 0.0f) {
        if (ground) {
            glm::vec3 position = ground->LocalPosition();
            position.y = doShow ? 0.0f : GROUND_Y_OFFSET;
            ground->SetLocalPosition(position);
            ground->SetLocalScale(glm::vec3(doShow ? 1.0f : 0.0f));
        }
        // The callback belongs to showing only; when hiding, it is dropped in both the immediate
        // and the animated path.
        if (doShow && onComplete) {
            onComplete();
        }
        return;
    }
    engine::Sequence sequence = engine::Tweens::Sequence();
    if (doShow) {
        // The steps run one after the other, so the whole animation takes 2 * d: 0.6 s at the
        // default 0.3. A fully hidden piece has scale 0 and so moves up unseen before it grows.
        sequence.Append(engine::Tweens::LocalMoveY(*ground, 0.0f, d));
        sequence.Append(engine::Tweens::Scale(*ground, glm::vec3(1.0f), d));
        if (onComplete) {
            sequence.AppendCallback(std::move(onComplete));
        }
    } else {
        // Reverse order of showing: the piece shrinks to nothing first, so its way down is not
        // seen.
        sequence.Append(engine::Tweens::Scale(*ground, glm::vec3(0.0f), d));
        sequence.Append(engine::Tweens::LocalMoveY(*ground, GROUND_Y_OFFSET, d));
    }
    sequence.SetLink(GetGameObject());
    _groundTween = sequence;
}

void Trees::DeactivateSoil() {
    // Run as ShowGround's callback, so the dry soil stays until the ground piece has reached full
    // size. The manager is told after the switch, so it refreshes against the new state.
    SetObjectActive(m_Soil.Get(), false);
    if (auto* manager = FarmLandManager::Instance.Get()) {
        manager->UpdateSoil();
    }
}

// ---------------------------------------------------------------------------- collectables

void Trees::CheckForCompletion() {
    // Only a tree that waits for its money: a bundle left from an earlier cycle, taken while
    // the tree stands again, changes nothing here.
    if (!ExpectsItsMoney()) {
        return;
    }
    // A collectable that no longer exists can never be collected, so it does not hold the tree.
    const bool allCollected = std::all_of(m_Fruits.begin(), m_Fruits.end(), [](const auto& fruit) {
        const Collectable* collectable = fruit.Get();
        return !collectable || collectable->IsCollected();
    });
    if (allCollected) {
        // Cleared before the event, so listeners already see ExpectsItsMoney as false and a
        // repeated check returns early.
        _moneyLaidOut = false;
        SetTreeState(TreeState::CollectedMoney);
    }
}

int Trees::GetCollectiblesNoOnTree() const {
    return static_cast<int>(m_Fruits.size());
}

int Trees::GetCollectableAmount() const {
    if (m_Fruits.empty()) {
        return 0;
    }
    const Collectable* first = m_Fruits.front().Get();
    // Only the first entry is asked for its value: a value of 5 with four entries gives 20. If
    // that first collectable no longer exists the result is 0, even when others remain.
    return first ? first->Value() * GetCollectiblesNoOnTree() : 0;
}

void Trees::SpawnCollectable() {
    if (auto* manager = CollectablesManager::Instance.Get()) {
        // The manager gets the list itself, this patch's position as the origin, and the tree the
        // collectables belong to.
        manager->SpawnFruitCollectable(m_Fruits, GetTransform().Position(), this);
    }
}

// ---------------------------------------------------------------------------- contacts

void Trees::OnContactStay(engine::GameObject*, engine::Collider* other) {
    if (!other || !Controllers::EnergyController::PlayerSteersWithWater() || !LevelIsStarted()) {
        return;
    }
    const int layer = other->GetGameObject().Layer();
    if (layer == HUSH_PIPE_LAYER) {
        // Per report, not per second: the spray's rate is what one physics step delivers.
        FillUpWater(Controllers::EnergyController::Instance->WaterPipeEnergyConsumptionRate());
    } else if (layer == FINS_LAYER && m_CurrentTreeState == TreeState::FullyGrown) {
        Corvane::Utilities::VibrationController::PlayLightTrigger(false);
        // Health starts at 1, so a cutting speed of 0.5 needs 2 seconds of contact in total.
        // Health lost is kept when the saw moves away; a new FullyGrown state refills it.
        _treeHealth -= m_CuttingSpeed * engine::Time::DeltaTime();
        if (auto* particles = m_CuttingParticles.Get()) {
            particles->Play();
        }
        Corvane::Core::CVMasterAudio::Play(m_CutSFX, 1.0f);
        if (_treeHealth <= 0.0f) {
            _treeHealth = 0.0f;
            CutTree();
        }
    }
}

void Trees::CutTree() {
    // Switching the relay off ends contact reports for this tree until ResetTree, so neither saw
    // nor spray reaches a stump.
    SetObjectActive(m_TreeEventLauncher.Get(), false);
    if (auto* tree = m_Tree.Get()) {
        engine::Tweens::Scale(*tree, glm::vec3(0.0f), TREE_SHRINK_DURATION);
    }
    ShowGround(
        true, [this] { DeactivateSoil(); }, false);
    if (Sparkles(m_TreeType)) {
        if (auto* sparkles = m_SparklesParticles.Get()) {
            sparkles->Stop();
        }
    }
    // The collectables are spawned before the state becomes Chopped, so listeners to that change
    // are told only after the spawn request. ExpectsItsMoney turns true with the state change, not
    // with the spawn.
    SpawnCollectable();
    SetBoxColliderEnabled(false);
    SetTreeState(TreeState::Chopped);
    Corvane::Core::CVMasterAudio::Play(m_FullyCutSFX, 1.0f);
}

// ---------------------------------------------------------------------------- tools

void Trees::ArmTypeChange(Controllers::ArmType armType) {
    auto* resistance = m_ResistanceCollider.Get();
    // The collider is solid for the saw and open for every other tool. Each tool also registers a
    // different set of trees: FullyGrown ones for the saw, NotGrown ones otherwise.
    if (armType == Controllers::ArmType::SawBlade) {
        if (resistance) {
            resistance->SetEnabled(true);
        }
        RegisterForSaw();
    } else {
        RegisterForWaterPipe();
        if (resistance) {
            resistance->SetEnabled(false);
        }
    }
    // Laid-out money is excluded because that tree is FullyGrown by state but kept invisible, so
    // sparkles would hang over an empty patch.
    if (m_CurrentTreeState == TreeState::FullyGrown && !_moneyLaidOut && Sparkles(m_TreeType)) {
        engine::Tweens::DelayedCall(
            SPARKLES_DELAY,
            [this] {
                if (auto* sparkles = m_SparklesParticles.Get()) {
                    sparkles->Play();
                }
            },
            true)
            .SetLink(GetGameObject());
    }
}

bool Trees::IsWithinArmReach(float toolAllowance) const {
    auto* arm = Controllers::ArmController::Instance.Get();
    if (!arm) {
        return false;
    }
    // Three pieces of length 2 and an allowance of 1 give a reach of 6 + 0.6 = 6.6. The distance
    // is measured in all three dimensions, so a height difference between arm and tree counts too.
    const float reach =
        arm->ArmPieceLength() * static_cast<float>(arm->CurrentNoOfArmPiece()) + 0.6f * toolAllowance;
    return glm::distance(GetTransform().Position(), arm->GetTransform().Position()) <= reach;
}

void Trees::RegisterForSaw() {
    auto* manager = FarmLandManager::Instance.Get();
    const auto* saw = Controllers::Tip::SawBladeController::Instance.Get();
    if (!manager || !saw) {
        return;
    }
    // Both conditions are judged at the moment of the call; a tree that ripens later is not added
    // until the next tool change or level start.
    if (IsWithinArmReach(saw->GetFinsColliderRadius()) && m_CurrentTreeState == TreeState::FullyGrown) {
        manager->m_ReachableTree.emplace_back(&GetGameObject());
    }
}

void Trees::RegisterForWaterPipe() {
    auto* manager = FarmLandManager::Instance.Get();
    const auto* pipe = Controllers::Tip::WaterPipeController::Instance.Get();
    if (!manager || !pipe) {
        return;
    }
    // A tree in Growing fits neither this test nor the saw's, so a partly watered patch is not
    // registered for either tool.
    if (IsWithinArmReach(pipe->ColliderOffset()) && m_CurrentTreeState == TreeState::NotGrown) {
        manager->m_ReachableTree.emplace_back(&GetGameObject());
    }
}

void Trees::OnLevelStateChange(const Corvane::Core::LevelState* levelState) {
    if (levelState != Corvane::Core::LevelStateCollectionBase::Started) {
        return;
    }
    // Reaching Started is handled like a tool change to the arm already in use, so the collider
    // and the registration are set up even if the player never switches tools.
    if (auto* arm = Controllers::ArmController::Instance.Get()) {
        ArmTypeChange(arm->ActiveArm());
    }
}

// Handles only the growth. The collider and the registration follow from the arm's own state event
// in ArmTypeChange.
void Trees::OnArmButtonClick(Controllers::ArmType armType) {
    // Taking the saw shows every growth that is still waiting, at once.
    if (armType == Controllers::ArmType::SawBlade && LevelIsStarted()) {
        GrowTree(true, true);
    }
}

void Trees::OnEnergyTankEmpty() {
    // Opens the collider whatever tool is in use; it becomes solid again only through
    // ArmTypeChange with the saw.
    if (auto* resistance = m_ResistanceCollider.Get()) {
        resistance->SetEnabled(false);
    }
}

// ---------------------------------------------------------------------------- small helpers

void Trees::SetBoxColliderEnabled(bool enabled) {
    // Looked up on each call on the tree's own object; a tree without a box collider is left
    // alone.
    if (auto* box = GetComponent<engine::BoxCollider>()) {
        box->SetEnabled(enabled);
    }
}

void Trees::SetObjectActive(engine::Component* component, bool active) {
    // Null is accepted, so callers can pass optional pieces unchecked. The switch acts on the
    // component's whole object, not on the component alone.
    if (component) {
        component->GetGameObject().SetActive(active);
    }
}

} // namespace Pelloria::FarmLand
