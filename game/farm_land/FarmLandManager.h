#pragma once
// FarmLandManager: the field of one level, its tree blocks and the counts of the running cycle.
//
// The field is built from the level's layout (BuildFarmLand, an authoring step) into child blocks
// of the manager: tree blocks (Trees) from the layout's templates and ground blocks from
// m_Ground, placed so that the block of row i, column j stands at local x = i - (rows / 2 - 1/2),
// z = j. m_FarmLandBlocks lists the tree blocks row by row; m_SoilDictionary holds every block by
// its cell (row, 0, column) and gives each tree's soil pieces their neighbourhood.
//
// During play the manager listens to every tree and keeps the cycle's counts: trees grown, trees
// chopped whose money is still out, the money collected measured in trees. From them it raises
// the HUD's three progress events, offers the saw once every reachable tree has grown and the
// vacuum pipe once every reachable tree is chopped, and asks the level controller to end the
// cycle when the money of the last chopped tree is in. When the player takes the vacuum pipe it
// stores which trees still stand (FarmLandState); ResetFarm reads that back at every Idle.
//
// Start order: the manager's Start (subscribing to the trees and zeroing the counts) has to run
// before the start-up mode controller's first ResetFarm, its Idle handler before that
// controller's, and its Started handler before the trees' (the execution-order table fixes it).
//
// What the trees offer the manager (Trees, derived from FarmLandBlockBaseData): the events
// OnTreeStateChange(TreeState) and OnTreeChopped(TreeType); CurrentTreeState(); Soil() and
// WetSoil() (TiledLevelSystem::TileableLevelBlock*); ActiveWetSoil(bool), GrowTree(bool, bool),
// ResetTree(bool), ResetMoney(), InitializeAsVacuumMoneyMode(); GetCollectiblesNoOnTree() and
// GetCollectableAmount(). The trees call back UnGrownTrees()/SetUnGrownTrees(), TreeGrowUpDelay(),
// m_ReachableTree, UpdateSoil() and UpdateWetSoil().
//
// Owns: the field's blocks (children), the soil dictionary, the cycle's counts and the stored
//   standing trees ("save_f_s").
// Listens to: the level state, every tree's OnTreeStateChange and OnTreeChopped, the tool-swap
//   button's OnArmButtonClick.
// Raises: OnWateringTree, OnChoppingTree, OnMonyBundleCollected; offers the saw and the vacuum pipe
//   on SwappingButtonsUIManager; asks LevelController to end the cycle.
#include "game/controllers/ArmType.h"
#include "game/controllers/Fwd.h"
#include "game/core/Fwd.h"
#include "game/farm_land/FarmLandState.h"
#include "game/farm_land/Fwd.h"
#include "game/farm_land/ISoilDictionary.h"
#include "game/farm_land/TreeEnums.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fwd.h"
#include "engine/events/Connection.h"
#include "engine/events/Event.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Pelloria::FarmLand {

// A dictionary TreeType -> count that enumerates in insertion order.
using TreeTypeCounts = std::vector<std::pair<TreeType, int>>;
using TreeTypeCredits = std::vector<TreeTypeCredit>;

class FarmLandManager : public engine::Component {
public:
    // The scene's field manager, set in its creation step.
    static inline engine::ObjectRef<FarmLandManager> Instance;

    // --- configuration
    float m_TreeGrowUpDelay = 4.0f;             // seconds between a tree's last water and its growth
    std::string m_Ground;                       // template of the plain ground block
    std::shared_ptr<const FarmLand> m_FarmLand; // the level layout
    // The tree blocks, in build order (row by row, columns ascending).
    std::vector<FarmLandBlockBaseData*> m_FarmLandBlocks;
    // True once the money of every tree block has been collected within one cycle; never set
    // back while the scene lives.
    bool m_IsAllLandFarmed = false;
    // The trees the active tool can reach and still has to act on; the trees fill it.
    std::vector<engine::ObjectRef<engine::GameObject>> m_ReachableTree;
    ISoilDictionary m_SoilDictionary; // every built block by cell (row, 0, column)
    // The play area, told the layout's size when the field is built; may be empty.
    engine::ObjectRef<Pelloria::Controllers::PlanesController> m_PlanesController;

    // --- events, each with a fraction of the field
    engine::Event<float> OnWateringTree;        // a tree became fully grown
    engine::Event<float> OnChoppingTree;        // a tree was chopped
    engine::Event<float> OnMonyBundleCollected; // a collectable was collected

    // --- properties
    int TotalNoOfFarmLand() const { return static_cast<int>(m_FarmLandBlocks.size()); }
    const std::vector<FarmLandBlockBaseData*>& FarmLandBlocks() const { return m_FarmLandBlocks; }
    int CurrentChoppableTrees() const { return _currentChoppableTrees; }
    int CurrentChoppedTrees() const { return _currentChoppedTrees; }
    float CurrentCollectedMoney() const { return static_cast<float>(_currentCollectedMoney); }
    bool IsAllLandFarmed() const { return m_IsAllLandFarmed; }
    float TreeGrowUpDelay() const { return m_TreeGrowUpDelay; }
    // Per tree type, the trees whose money was fully collected in this cycle, in the order the
    // types were first counted; cleared at every Idle, never replaced (readers may keep a
    // reference).
    const TreeTypeCounts& ChoppedTreesTypeCount() const { return _choppedTreesTypeCount; }
    // Per tree type, every collectable credited in this cycle and its money (also those thrown in
    // an earlier cycle), in the order the types were first credited: what the cycle-end report
    // shows. Cleared at every Idle, never replaced.
    const TreeTypeCredits& CreditedTreesTypeCount() const { return _creditedTreesType; }
    void RecordCredit(TreeType type, int money);
    std::vector<engine::ObjectRef<engine::GameObject>>& ReachableTree() { return m_ReachableTree; }
    void SetReachableTree(std::vector<engine::ObjectRef<engine::GameObject>> trees) {
        m_ReachableTree = std::move(trees);
    }
    int UnGrownTrees() const { return _unGrownTrees; }
    void SetUnGrownTrees(int value) { _unGrownTrees = value; }
    const ::FarmLand::FarmLandState& GetFarmLandState() const { return _farmLandState; }

    // --- lifecycle
    void Awake() override; // registers as Instance
    void Start() override; // subscribes (level state, tool swap, trees), then zeroes the counts
    void OnDestroy() override;

    // --- authoring
    // Builds the field from m_FarmLand: clears it, makes one block per cell, tells the play area
    // the layout's size and updates the soil. Does nothing but clear without a layout.
    void BuildFarmLand();
    // Destroys every child at once, empties m_FarmLandBlocks and m_SoilDictionary.
    void ClearFarmLand();
    // The built field as level data: {"rows":R,"columns":C,"blocks":[{"cell":[i,0,j],
    // "template":"...","position":[x,y,z]}, ...]}, in build order.
    nlohmann::json BuiltFieldToJson() const;
    // Rebuilds a field stored by BuiltFieldToJson (the scene's stored blocks): the same blocks at
    // the same cells and positions, each tree's Init called as when it was built. Reports faults
    // on the node and builds nothing then.
    bool LoadBuiltField(const engine::data::Node& node);

    // --- play
    // Resets every tree for a new cycle the way the start-up mode asks (see the .cpp), then the
    // soil.
    void ResetFarm(bool showAllTreeAsGrown, bool showMoney);
    void UpdateSoil();    // every tree's dry soil piece from its neighbours
    void UpdateWetSoil(); // every tree's wet soil piece from its neighbours
    // A collectable was taken: `percent` is 1 / the number of collectables of its tree, so a
    // tree's fractions add up to 1. The field counts as harvested when the sum reaches the
    // number of tree blocks, within a relative tolerance that absorbs the fractions' rounding,
    // except in the vacuum start-up's cycle, whose money lay out without a harvest.
    void UpdateCollectedCollectiblesCount(float percent);
    // Subscribes to OnTreeStateChange and OnTreeChopped of every tree block (once per tree).
    void SubscribeToTrees();

    // --- queries for tools
    int GetMaximumNoOfCollectibles() const; // collectables over all tree blocks
    int GetNoOfMoneyOnField() const;        // the same over Chopped and CollectedMoney trees
    int GetTotalPossibleIncome() const;     // money over all tree blocks

private:
    void OfferSawBlade();   // on the scene's tool-swap button; skipped without one
    void OfferVacuumPipe(); // on the scene's tool-swap button; skipped without one
    void OnLevelStateChange(const Corvane::Core::LevelState* levelState);
    void OnArmButtonClick(Controllers::ArmType armState);
    void OnTreeStateChange(TreeState treeState);
    void OnTreeChopped(TreeType treeType);
    void ResetCount();
    void ResetTreeCounts();
    bool IsSawStartUpMode() const;
    float FractionOfField(float count) const;
    // The one way a block enters the field, built from a layout or from a stored field: a new copy
    // of `templateName` under the manager at local `position` (y the template's own with
    // `keepTemplateY`), recorded at `cell`; a tree block is initialised and listed in
    // m_FarmLandBlocks. nullptr when the template is missing or makes no block.
    FarmLandBlockBaseData* PlaceBlock(const std::string& templateName, glm::ivec3 cell, glm::vec3 position,
                                      bool keepTemplateY, bool tree);
    // After the blocks: the size for BuiltFieldToJson and the play area, then the soil.
    void FinishBuild(int rows, int columns);
    void UpdateSoilPieces(bool wet);

    int _currentChoppableTrees = 0; // fully grown and not chopped since
    int _unGrownTrees = 0;          // watered to the end by the player in this cycle
    int _currentChoppedTrees = 0;   // chopped, money not yet all collected
    // Money collected in this cycle, measured in trees. Summed in double precision: single
    // precision drifts past the completion tolerance on large fields (38 trees of thirds summed
    // to 38.000046), and the last tree's money would never complete the level.
    double _currentCollectedMoney = 0;
    TreeTypeCounts _choppedTreesTypeCount;
    TreeTypeCredits _creditedTreesType;
    int _treesAlreadyGrown = 0; // fully grown while Started, since the last Idle
    // The vacuum start-up's cycle: every tree's money was laid out by ResetFarm, not harvested,
    // so collecting it all ends the cycle but never completes the level.
    bool _moneyLaidOutCycle = false;
    ::FarmLand::FarmLandState _farmLandState;

    // Built blocks by cell with their template names, for BuiltFieldToJson.
    struct BuiltBlock {
        glm::ivec3 cell;
        std::string templateName;
        engine::ObjectRef<FarmLandBlockBaseData> block;
    };
    std::vector<BuiltBlock> _builtBlocks;
    int _builtRows = 0;
    int _builtColumns = 0;

    engine::ScopedConnection _levelStateConnection;
    engine::ScopedConnection _armButtonConnection;
    std::vector<engine::ScopedConnection> _treeConnections;
};

// Authoring, for the command-line tool: checks that every template `layout` names (and the
// manager's m_Ground where a cell is empty) is registered, then makes it the manager's layout and
// builds it (blocks, m_FarmLandBlocks, m_SoilDictionary; BuiltFieldToJson gives the level data).
// Returns the faults ("row 2, column 3: no block template \"Tree/Fig\""); with any, nothing is
// built or changed.
std::vector<std::string> BuildFarmLand(FarmLandManager& manager, std::shared_ptr<const FarmLand> layout);

} // namespace Pelloria::FarmLand
