/*
 * Builds the field's blocks, fits their soil pieces together and follows the trees through
 * watering, chopping and collecting. A field comes from a layout or from a stored built field, and
 * both ways run ClearFarmLand, PlaceBlock for each cell and FinishBuild. Once Start has subscribed
 * to the trees, their state changes drive the counters, which raise progress events, offer the
 * next tool and end the cycle. The order of m_FarmLandBlocks matters beyond the build, because the
 * saved grown flags are matched to trees by index.
 */
#include "game/farm_land/FarmLandManager.h"

#include "game/controllers/GameStartUpModeController.h"
#include "game/controllers/PlanesController.h"
#include "game/core/LevelController.h"
#include "game/core/LevelControllerBase.h"
#include "game/farm_land/FarmLand.h"
#include "game/farm_land/FarmLandBlockBaseData.h"
#include "game/farm_land/Trees.h"
#include "game/tiled_level_system/BlockRule.h"
#include "game/tiled_level_system/TileableLevelBlock.h"
#include "game/ui/SwappingButtonsUIManager.h"
#include "game/utilities/HelperObjects.h"
#include "game/utilities/SceneObjectUtility.h"

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/data/Node.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

// Sections: lifecycle | authoring | soil | the cycle

namespace Pelloria::FarmLand {

using Corvane::Core::LevelControllerBase;
using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Controllers::ArmType;

namespace {

// Gives null for a null block as well as for one that is not a tree, so callers need a single
// check for both.
Trees* AsTree(FarmLandBlockBaseData* block) {
    return dynamic_cast<Trees*>(block);
}

// x of row i: the rows are centred on the manager's x = 0, in single precision.
float RowX(int row, int rows) {
    // With 7 rows the offset is 3 and x runs from -3 to 3; with 4 rows it is 1.5 and x runs from
    // -1.5 to 1.5.
    return static_cast<float>(row) - (static_cast<float>(rows) * 0.5f - 0.5f);
}

} // namespace

// ---------------------------------------------------------------------------- lifecycle

void FarmLandManager::Awake() {
    Instance = this;
}

void FarmLandManager::Start() {
    // Each controller is optional: without it the manager simply does not hear that event.
    if (auto* levelController = LevelControllerBase::Instance.Get()) {
        _levelStateConnection = levelController->OnLevelStateChange.Subscribe(
            [this](const Corvane::Core::LevelState* state) { OnLevelStateChange(state); });
    }
    if (SwappingButtonsUIManager* swapButton = SwappingButtonsUIManager::Instance.Get()) {
        _armButtonConnection =
            swapButton->OnArmButtonClick.Subscribe([this](ArmType armState) { OnArmButtonClick(armState); });
    }
    SubscribeToTrees();
    ResetCount();
    ResetTreeCounts();
}

void FarmLandManager::OnDestroy() {
    // The handlers capture this, so the connections are let go before the manager is gone.
    _levelStateConnection = {};
    _armButtonConnection = {};
    _treeConnections.clear();
}

// ---------------------------------------------------------------------------- authoring

void FarmLandManager::ClearFarmLand() {
    // The lists emptied below refer to these children, so they must be cleared together with them.
    // m_FarmLand stays, because BuildFarmLand clears first and reads the layout afterwards.
    Corvane::Utilities::Helper::DeleteAllChilds(GetTransform());
    m_FarmLandBlocks.clear();
    m_SoilDictionary = ISoilDictionary();
    _builtBlocks.clear();
    _builtRows = 0;
    _builtColumns = 0;
}

// Copies a template under the manager and records it for the soil lookup and for saving. With
// keepTemplateY the template's own height replaces position.y, as a layout has no heights; a
// stored field passes false, since its y is already final. Returns null when nothing was recorded.
FarmLandBlockBaseData* FarmLandManager::PlaceBlock(const std::string& templateName, glm::ivec3 cell,
                                                   glm::vec3 position, bool keepTemplateY, bool tree) {
    if (templateName.empty() || !engine::Templates::Has(templateName)) {
        return nullptr; // a missing template is skipped
    }
    engine::GameObject& copy =
        Corvane::Utilities::SceneObjectUtility::InstantiateTemplate(templateName, &GetTransform());
    engine::Transform& transform = copy.GetTransform();
    if (keepTemplateY) {
        position.y = transform.LocalPosition().y;
    }
    transform.SetLocalPosition(position);
    auto* block = copy.GetComponent<FarmLandBlockBaseData>();
    if (!block) {
        return nullptr; // outside the layout's invariant: no block to place
    }
    // Ground goes into the dictionary and the built list too, but only blocks flagged as trees
    // enter m_FarmLandBlocks. A second block for the same cell replaces the first in the
    // dictionary, while the built list keeps both.
    m_SoilDictionary.insert_or_assign(cell, engine::ObjectRef<FarmLandBlockBaseData>(block));
    _builtBlocks.push_back({cell, templateName, block});
    if (tree) {
        block->Init();
        m_FarmLandBlocks.push_back(block);
    }
    return block;
}

void FarmLandManager::FinishBuild(int rows, int columns) {
    _builtRows = rows;
    _builtColumns = columns;
    if (auto* planes = m_PlanesController.Get()) {
        planes->SetUP(rows, columns);
    }
    // Must wait until the last block is placed, because each soil piece takes its mesh from its
    // neighbours, and a neighbour placed later would be missed.
    UpdateSoil();
}

void FarmLandManager::BuildFarmLand() {
    // Runs before the layout check, so calling this without a layout leaves an empty field.
    ClearFarmLand();
    if (!m_FarmLand) {
        return;
    }
    const FarmLand& layout = *m_FarmLand;
    const int rows = layout.GetLength(0);
    const int columns = layout.GetLength(1);
    for (int i = 0; i < rows; ++i) {
        const float x = RowX(i, rows);
        for (int j = 0; j < columns; ++j) {
            const std::string& name = layout.Land(i, j);
            const bool tree = !name.empty();
            // Rows run along x and columns along z: with 7 rows, cell [0, 4] lands at x = -3, z =
            // 4. An empty name becomes the ground template and is not listed as a tree.
            PlaceBlock(tree ? name : m_Ground, {i, 0, j}, {x, 0.0f, static_cast<float>(j)}, true, tree);
        }
    }
    FinishBuild(rows, columns);
}

nlohmann::json FarmLandManager::BuiltFieldToJson() const {
    nlohmann::json blocks = nlohmann::json::array();
    // Written in the order the blocks were placed, so loading the result rebuilds the tree list in
    // the same order. Blocks that are gone are left out, and positions are read from the live
    // transforms rather than from the grid.
    for (const BuiltBlock& built : _builtBlocks) {
        const FarmLandBlockBaseData* block = built.block.Get();
        if (!block) {
            continue;
        }
        const glm::vec3 position = block->GetTransform().LocalPosition();
        const bool isTree =
            std::find(m_FarmLandBlocks.begin(), m_FarmLandBlocks.end(), block) != m_FarmLandBlocks.end();
        blocks.push_back({{"cell", {built.cell.x, built.cell.y, built.cell.z}},
                          {"template", built.templateName},
                          {"tree", isTree},
                          {"position", {position.x, position.y, position.z}}});
    }
    return {{"rows", _builtRows}, {"columns", _builtColumns}, {"blocks", std::move(blocks)}};
}

// Works in two passes: everything is read and checked into a local list, and only then is the old
// field cleared. A false result therefore means the present field was not touched.
bool FarmLandManager::LoadBuiltField(const engine::data::Node& node) {
    struct Stored {
        glm::ivec3 cell;
        std::string templateName;
        bool tree;
        glm::vec3 position;
    };
    bool ok = true;
    // Reads one length. A fault clears ok but does not stop the load, so later faults in the same
    // data are reported as well.
    const auto checkInt = [&ok](const engine::data::Node& value, int min) {
        if (!value.IsNumber()) {
            value.ReportExpected("an integer");
            ok = false;
            return 0;
        }
        const int read = value.Int(min, std::numeric_limits<int>::max());
        if (read < min) {
            ok = false;
        }
        return read;
    };
    const int rows = checkInt(node["rows"], 0);
    const int columns = checkInt(node["columns"], 0);
    const engine::data::Node blocks = node["blocks"];
    std::vector<Stored> stored;
    if (!blocks.IsArray()) {
        blocks.ReportExpected("an array of blocks");
        return false;
    }
    for (const engine::data::Node block : blocks) {
        const engine::data::Node cell = block["cell"];
        const engine::data::Node name = block["template"];
        const engine::data::Node tree = block["tree"];
        const engine::data::Node position = block["position"];
        if (!cell.IsArray() || cell.Size() != 3) {
            cell.Report("expected a grid cell [row, 0, column]");
            ok = false;
            continue;
        }
        if (!position.IsArray() || position.Size() != 3) {
            position.Report("expected a local position [x, y, z]");
            ok = false;
            continue;
        }
        if (!name.IsString() || !engine::Templates::Has(name.String())) {
            name.Report("expected the name of a registered block template");
            ok = false;
            continue;
        }
        const std::vector<int> c = cell.Ints();
        const std::vector<float> p = position.Floats();
        // Checked again after the conversion, because the next step indexes three entries of both.
        if (c.size() != 3 || p.size() != 3) {
            ok = false;
            continue;
        }
        stored.push_back({{c[0], c[1], c[2]}, name.String(), tree.Bool(), {p[0], p[1], p[2]}});
    }
    if (!ok) {
        return false;
    }

    ClearFarmLand();
    for (const Stored& entry : stored) {
        PlaceBlock(entry.templateName, entry.cell, entry.position, false, entry.tree);
    }
    FinishBuild(rows, columns);
    return true;
}

// Tests the layout against the registered templates before touching the manager, since PlaceBlock
// skips a missing template silently and would leave a hole. An empty result means the field was
// built; otherwise it holds one entry per faulty cell, and the old field stays.
std::vector<std::string> BuildFarmLand(FarmLandManager& manager, std::shared_ptr<const FarmLand> layout) {
    std::vector<std::string> faults;
    if (!layout) {
        faults.emplace_back("no layout");
        return faults;
    }
    bool needsGround = false;
    for (int i = 0; i < layout->Rows(); ++i) {
        for (int j = 0; j < layout->Columns(); ++j) {
            const std::string& name = layout->Land(i, j);
            if (name.empty()) {
                needsGround = true;
            } else if (!engine::Templates::Has(name)) {
                faults.push_back(fmt::format("row {}, column {}: no block template \"{}\"", i, j, name));
            }
        }
    }
    // The ground template is required only when the layout has at least one empty cell, so a field
    // full of trees builds without it.
    if (needsGround && !engine::Templates::Has(manager.m_Ground)) {
        faults.push_back(fmt::format("the ground: no block template \"{}\"", manager.m_Ground));
    }
    if (!faults.empty()) {
        return faults;
    }
    manager.m_FarmLand = std::move(layout);
    manager.BuildFarmLand();
    return faults;
}

// ---------------------------------------------------------------------------- soil

void FarmLandManager::UpdateSoilPieces(bool wet) {
    // Picks the piece of one layer only, so dry soil joins with dry soil and wet with wet.
    const auto pieceOf = [wet](FarmLandBlockBaseData* block) -> TiledLevelSystem::TileableLevelBlock* {
        Trees* tree = AsTree(block);
        if (!tree) {
            return nullptr;
        }
        return wet ? tree->WetSoil() : tree->Soil();
    };
    for (const auto& [cell, blockRef] : m_SoilDictionary) {
        TiledLevelSystem::TileableLevelBlock* piece = pieceOf(blockRef.Get());
        if (!piece) {
            continue; // ground, a gone block, or a tree without that piece
        }
        TiledLevelSystem::BlockNeighbours neighbours;
        for (std::size_t k = 0; k < neighbours.size(); ++k) {
            // Slot k holds the piece at offset NEIGHBOURS[k], so the order of that table decides
            // which side each slot means to UpdateMeshId.
            const auto found = m_SoilDictionary.find(cell + TiledLevelSystem::BlockRule::NEIGHBOURS[k]);
            if (found != m_SoilDictionary.end()) {
                neighbours[k] = pieceOf(found->second.Get());
            }
        }
        piece->UpdateMeshId(neighbours);
    }
}

void FarmLandManager::UpdateSoil() {
    UpdateSoilPieces(false);
}

void FarmLandManager::UpdateWetSoil() {
    UpdateSoilPieces(true);
}

// ---------------------------------------------------------------------------- the cycle

void FarmLandManager::ResetFarm(bool showAllTreeAsGrown, bool showMoney) {
    // Loaded before the loop, which matches states[index] to the tree at the same index in
    // m_FarmLandBlocks.
    _farmLandState.LoadData(TotalNoOfFarmLand());
    const bool sawMode = IsSawStartUpMode();
    // Set before the trees change state, because OnTreeStateChange reads it to decide what ends
    // the cycle. Asking for grown trees wins over asking for money, here and in the branches
    // below.
    _moneyLaidOutCycle = showMoney && !showAllTreeAsGrown;
    for (std::size_t index = 0; index < m_FarmLandBlocks.size(); ++index) {
        Trees* tree = AsTree(m_FarmLandBlocks[index]);
        if (!tree) {
            continue;
        }
        if (showAllTreeAsGrown) {
            // A tree harvested in an earlier cycle stands again whole: its trigger, collider,
            // soil and ground as a fresh one's, so the saw can cut it once more.
            if (tree->CurrentTreeState() != TreeState::NotGrown &&
                tree->CurrentTreeState() != TreeState::FullyGrown) {
                tree->ResetTree(false);
            }
            tree->ActiveWetSoil(true);
            tree->GrowTree(false, false); // in a wave along z
        } else if (showMoney) {
            tree->ResetTree(true);
            // A true flag means the tree was not standing fully grown when saved, so it is reset;
            // a false one sends it to the last branch. In saw mode an index beyond the saved flags
            // also goes there, so a tree without a record stands grown.
            tree->InitializeAsVacuumMoneyMode();
        } else if (!sawMode || (index < _farmLandState.states.size() && _farmLandState.states[index])) {
            tree->ResetTree(false);
        } else {
            // Saw start-up mode: a tree that stood fully grown at the last save stands again.
            if (tree->CurrentTreeState() != TreeState::FullyGrown) {
                tree->ActiveWetSoil(true);
                tree->GrowTree(false, false);
            }
            tree->ResetMoney();
        }
    }
    // Both layers: a wet patch that went dry must not leave its neighbours joined to it.
    UpdateSoil();
    UpdateWetSoil();
}

void FarmLandManager::UpdateCollectedCollectiblesCount(float percent) {
    // The running sum is measured against the field's total, so a share of 0.25 needs four calls
    // to count as one whole unit.
    _currentCollectedMoney += percent;
    const double total = TotalNoOfFarmLand();
    OnMonyBundleCollected.Raise(FractionOfField(static_cast<float>(_currentCollectedMoney)));
    // Summed fractions rarely hit the total exactly: ten times 0.1f gives about 1.000000015. The
    // allowance grows with the numbers, so at a total of 70 a gap below 0.00007 counts as
    // complete. Money laid out at the start never marks the land as farmed, however much is
    // collected.
    const double tolerance = std::max(1e-6 * std::max(std::fabs(_currentCollectedMoney), std::fabs(total)),
                                      8.0 * std::numeric_limits<float>::denorm_min());
    if (std::fabs(total - _currentCollectedMoney) < tolerance && !_moneyLaidOutCycle) {
        m_IsAllLandFarmed = true;
    }
}

void FarmLandManager::SubscribeToTrees() {
    // Dropping the old connections first keeps a repeated call from counting each change twice.
    // Only trees in the list at this moment are heard, so a rebuilt field needs this call again.
    _treeConnections.clear();
    for (FarmLandBlockBaseData* block : m_FarmLandBlocks) {
        Trees* tree = AsTree(block);
        if (!tree) {
            continue; // not a tree: nothing to listen to
        }
        _treeConnections.emplace_back(
            tree->OnTreeStateChange.Subscribe([this](TreeState state) { OnTreeStateChange(state); }));
        _treeConnections.emplace_back(
            tree->OnTreeChopped.Subscribe([this](TreeType type) { OnTreeChopped(type); }));
    }
}

int FarmLandManager::GetMaximumNoOfCollectibles() const {
    int count = 0;
    for (FarmLandBlockBaseData* block : m_FarmLandBlocks) {
        if (const Trees* tree = AsTree(block)) {
            count += tree->GetCollectiblesNoOnTree();
        }
    }
    return count;
}

int FarmLandManager::GetNoOfMoneyOnField() const {
    int count = 0;
    for (FarmLandBlockBaseData* block : m_FarmLandBlocks) {
        const Trees* tree = AsTree(block);
        // Chosen by state alone: a tree still growing or standing fully grown adds nothing,
        // although it carries collectables.
        if (tree && (tree->CurrentTreeState() == TreeState::Chopped ||
                     tree->CurrentTreeState() == TreeState::CollectedMoney)) {
            count += tree->GetCollectiblesNoOnTree();
        }
    }
    return count;
}

int FarmLandManager::GetTotalPossibleIncome() const {
    int income = 0;
    for (FarmLandBlockBaseData* block : m_FarmLandBlocks) {
        if (const Trees* tree = AsTree(block)) {
            income += tree->GetCollectableAmount();
        }
    }
    return income;
}

float FarmLandManager::FractionOfField(float count) const {
    return count / static_cast<float>(TotalNoOfFarmLand());
}

bool FarmLandManager::IsSawStartUpMode() const {
    const auto* mode = GameStartUpModeController::Instance.Get();
    // Without the controller the answer is false, so the field behaves as in the other start-up
    // modes.
    return mode && mode->GameStartUpMode() == GameStartUpModeController::GameStartUpMoods::SawMode;
}

void FarmLandManager::OnLevelStateChange(const Corvane::Core::LevelState* levelState) {
    if (levelState == LevelStateCollectionBase::Idle) {
        // Idle starts the counts afresh. Started clears only the reachable list and leaves
        // _treesAlreadyGrown as it is.
        ResetCount();
        ResetTreeCounts();
    } else if (levelState == LevelStateCollectionBase::Started) {
        m_ReachableTree.clear(); // the trees register again for the active tool
    }
}

void FarmLandManager::OfferSawBlade() {
    if (SwappingButtonsUIManager* button = SwappingButtonsUIManager::Instance.Get()) {
        button->ActiveSawBladeButton();
    }
}

void FarmLandManager::OfferVacuumPipe() {
    if (SwappingButtonsUIManager* button = SwappingButtonsUIManager::Instance.Get()) {
        button->ActiveVacuumPipeButton();
    }
}

void FarmLandManager::OnArmButtonClick(ArmType armState) {
    if (armState != ArmType::VacuumPipe) {
        return;
    }
    // Which trees still stand fully grown (false) at the moment the vacuum pipe is taken.
    std::vector<bool>& flags = _farmLandState.states;
    flags.assign(m_FarmLandBlocks.size(), true);
    for (std::size_t index = 0; index < m_FarmLandBlocks.size(); ++index) {
        const Trees* tree = AsTree(m_FarmLandBlocks[index]);
        // A grown tree, a chopped tree and a block that is not a tree give false, true, true.
        // Entries that are not trees still take a slot, which keeps the indexes in step with
        // m_FarmLandBlocks for ResetFarm.
        flags[index] = !tree || tree->CurrentTreeState() != TreeState::FullyGrown;
    }
    _farmLandState.SaveData();
}

// Moves the counters on each tree's change and offers the next tool when a stage is done. It is
// called once per tree and change, so the counts hold only while every tree is subscribed exactly
// once.
void FarmLandManager::OnTreeStateChange(TreeState treeState) {
    switch (treeState) {
    case TreeState::FullyGrown: {
        ++_currentChoppableTrees;
        OnWateringTree.Raise(
            FractionOfField(static_cast<float>(IsSawStartUpMode() ? _unGrownTrees : _currentChoppableTrees)));
        // Trees that ResetFarm grows outside the Started state raise the same event, but they must
        // not count as watered by the player. With 5 reachable trees the fifth to grow during
        // Started offers the saw; a later one offers it again.
        const auto* levelController = LevelControllerBase::Instance.Get();
        if (levelController && levelController->CurrentState() == LevelStateCollectionBase::Started) {
            ++_treesAlreadyGrown;
            if (_treesAlreadyGrown >= static_cast<int>(m_ReachableTree.size())) {
                OfferSawBlade(); // every tree the water pipe could reach has grown
            }
        }
        break;
    }
    case TreeState::Chopped:
        --_currentChoppableTrees;
        ++_currentChoppedTrees;
        OnChoppingTree.Raise(FractionOfField(static_cast<float>(_currentChoppedTrees)));
        // _currentChoppedTrees counts trees chopped but not yet collected, since CollectedMoney
        // takes one off again. With 5 reachable trees the pipe is offered when that count is
        // exactly 5.
        if (static_cast<int>(m_ReachableTree.size()) == _currentChoppedTrees) {
            OfferVacuumPipe(); // every reachable grown tree is chopped
        }
        break;
    case TreeState::CollectedMoney: {
        // The vacuum start-up's trees were never chopped, so their money takes the count below
        // zero and ends nothing by it; the cycle ends with the last of that money instead (or
        // when the tank runs dry), as a cycle end: it harvested nothing.
        const bool wasLast = _currentChoppedTrees == 1;
        --_currentChoppedTrees;
        // Looks at the whole field after each collected tree. It works only if a tree already
        // answers false to MoneyLaidOut() when it raises this state; otherwise the last tree would
        // keep the cycle open.
        const bool laidOutMoneyIn =
            _moneyLaidOutCycle &&
            std::none_of(m_FarmLandBlocks.begin(), m_FarmLandBlocks.end(), [](FarmLandBlockBaseData* block) {
                const Trees* tree = AsTree(block);
                return tree && tree->MoneyLaidOut();
            });
        if (wasLast || laidOutMoneyIn) {
            if (auto* levelController = Level::LevelController::Current()) {
                // The first argument tells the two endings apart: true when the laid-out money ran
                // out, false when the last chopped tree was collected.
                levelController->SetAppropriateLevelState(laidOutMoneyIn, false);
            }
        }
        break;
    }
    case TreeState::NotGrown:
    case TreeState::Growing:
        break;
    }
}

void FarmLandManager::OnTreeChopped(TreeType treeType) {
    // A short list searched from the front, with one entry per type in the order the types were
    // first chopped.
    const auto entry = std::find_if(_choppedTreesTypeCount.begin(), _choppedTreesTypeCount.end(),
                                    [treeType](const auto& counted) { return counted.first == treeType; });
    if (entry != _choppedTreesTypeCount.end()) {
        ++entry->second;
    } else {
        _choppedTreesTypeCount.emplace_back(treeType, 1);
    }
}

// Adds one collected piece to its type's totals: credits of 10 and 15 for one type leave pieces at
// 2 and money at 25.
void FarmLandManager::RecordCredit(TreeType type, int money) {
    auto entry = std::find_if(_creditedTreesType.begin(), _creditedTreesType.end(),
                              [type](const TreeTypeCredit& credit) { return credit.type == type; });
    if (entry == _creditedTreesType.end()) {
        _creditedTreesType.push_back({type, 0, 0});
        // push_back may move the list's storage, which makes the iterator from the search invalid,
        // so it is taken anew.
        entry = _creditedTreesType.end() - 1;
    }
    ++entry->pieces;
    entry->money += money;
}

void FarmLandManager::ResetCount() {
    _choppedTreesTypeCount.clear();
    _creditedTreesType.clear();
    _currentChoppedTrees = 0;
    _currentCollectedMoney = 0;
    _unGrownTrees = 0;
    // In saw start-up mode trees may already stand grown when the counts are reset, and they will
    // not report growing again, so their number is kept.
    if (!IsSawStartUpMode()) {
        _currentChoppableTrees = 0;
    }
}

void FarmLandManager::ResetTreeCounts() {
    // The list and the count are compared with each other when a tree grows, so here they start
    // again together.
    m_ReachableTree.clear();
    _treesAlreadyGrown = 0;
}

} // namespace Pelloria::FarmLand
