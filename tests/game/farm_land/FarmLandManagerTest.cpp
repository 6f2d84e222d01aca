// The field manager: building a layout into blocks, the soil neighbourhoods, the cycle's counts
// and the tools they offer, the end of a cycle, the field reset per start-up mode and the
// standing trees stored when the vacuum pipe is taken.
#include "game/farm_land/FarmLandManager.h"

#include "game/controllers/ArmController.h"
#include "game/controllers/GameStartUpModeController.h"
#include "game/controllers/PlanesController.h"
#include "game/core/LevelController.h"
#include "game/farm_land/FarmLand.h"
#include "game/farm_land/Trees.h"
#include "game/tiled_level_system/BlockRuleSet.h"
#include "game/tiled_level_system/TileableLevelBlock.h"
#include "game/tiled_level_system/WetSoilBlock.h"
#include "game/utilities/TriggerEventLauncher.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/game/core/ScenePartsSupport.h"

#include "engine/Engine.h"
#include "engine/core/Template.h"
#include "engine/data/Document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Controllers::ArmController;
using Pelloria::Controllers::ArmType;
using Pelloria::Controllers::PlanesController;
using Pelloria::FarmLand::FarmLand;
using Pelloria::FarmLand::FarmLandBlockBaseData;
using Pelloria::FarmLand::FarmLandManager;
using Pelloria::FarmLand::Trees;
using Pelloria::FarmLand::TreeState;
using Pelloria::FarmLand::TreeType;
using Pelloria::Level::LevelController;
using Pelloria::Level::LevelStateCollection;
using TiledLevelSystem::BlockNeighbours;
using TiledLevelSystem::TileableLevelBlock;

// A rule set that remembers the neighbourhood of its block's last update. Dry and wet soil use
// different classes, as the real soil does, so they never join.
class RecordingRuleSet : public TiledLevelSystem::BlockRuleSet {
public:
    mutable std::optional<BlockNeighbours> last;
    mutable int updates = 0; // GetMeshId calls
    std::int32_t DefaultMeshId() const override { return 0; }
    const std::vector<std::shared_ptr<TiledLevelSystem::BlockRule>>& BlockRules() const override {
        return _rules;
    }
    std::string_view DefaultMeshIdSerializedVariableName() const override { return "defaultId"; }
    std::string_view BlockRulesSerializedVariableName() const override { return "rules"; }
    std::int32_t GetMeshId(const BlockNeighbours& neighbours, glm::vec3& rotation) const override {
        last = neighbours;
        ++updates;
        return BlockRuleSet::GetMeshId(neighbours, rotation);
    }

private:
    std::vector<std::shared_ptr<TiledLevelSystem::BlockRule>> _rules;
};
// The separate type is all that is needed here: it is what keeps wet soil from joining with dry
// soil.
class RecordingWetRuleSet final : public RecordingRuleSet {};

constexpr const char* TREE = "Test/Tree";
constexpr const char* GROUND = "Test/Ground";

// A tree block: dry soil, wet soil (switched off), the tree's visual and the ground piece. Its
// template stands at y = 0.5 so that the build can be seen to keep it.
void RegisterTemplates() {
    engine::Templates::Register(TREE, [](engine::GameObject& root) {
        root.GetTransform().SetLocalPosition({7.0f, 0.5f, 7.0f});
        auto& tree = root.AddComponent<Trees>();
        auto& soil = engine::GameObject::Create("Soil", &root.GetTransform());
        auto& soilBlock = soil.AddComponent<TileableLevelBlock>();
        soilBlock.m_RuleSet = &soil.AddComponent<RecordingRuleSet>();
        auto& wet = engine::GameObject::Create("WetSoil", &root.GetTransform());
        auto& wetBlock = wet.AddComponent<SoilTile::WetSoilBlock>();
        wetBlock.m_RuleSet = &wet.AddComponent<RecordingWetRuleSet>();
        wet.SetActive(false);
        tree.m_Soil = &soilBlock;
        tree.m_WetSoil = &wetBlock;
        tree.m_Tree = &engine::GameObject::Create("Tree", &root.GetTransform()).GetTransform();
        tree.m_Tree->SetLocalScale(glm::vec3(1.0f));
        tree.m_Ground = &engine::GameObject::Create("Ground", &root.GetTransform()).GetTransform();
        tree.m_TreeEventLauncher = &engine::GameObject::Create("Relay", &root.GetTransform())
                                        .AddComponent<Corvane::Utilities::TriggerEventLauncher>();
    });
    engine::Templates::Register(GROUND, [](engine::GameObject& root) {
        root.GetTransform().SetLocalPosition({0.0f, -0.25f, 0.0f});
        root.AddComponent<FarmLandBlockBaseData>();
    });
}

// A layout from rows of 'T' (tree) and '.' (ground).
std::shared_ptr<FarmLand> Layout(const std::vector<std::string>& rows) {
    auto layout = std::make_shared<FarmLand>();
    layout->SetTableSize({static_cast<int>(rows.size()), static_cast<int>(rows.front().size())});
    layout->SetSize();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = 0; j < rows[i].size(); ++j) {
            layout->SetLand(static_cast<int>(i), static_cast<int>(j), rows[i][j] == 'T' ? TREE : "");
        }
    }
    return layout;
}

// One level scene: level controller, arm, tool-swap button, start-up mode (answering its mode
// only) and field, with the field built from `rows` before the first frame (as a stored scene
// holds it).
class Field {
public:
    explicit Field(const std::vector<std::string>& rows, bool sawMode = false) {
        RegisterTemplates();
        auto& level = engine::GameObject::Create("Level");
        level.AddComponent<LevelController>();
        arm = &level.AddComponent<ArmController>();
        swap = &scene_parts::AddSwapButton();
        startUpMode = &scene_parts::Answering(
            engine::GameObject::Create("StartUp").AddComponent<Pelloria::GameStartUpModeController>());
        startUpMode->m_GameStartUpMode = sawMode ? StartUpMode::SawMode : StartUpMode::Default;
        manager = &engine::GameObject::Create("Field").AddComponent<FarmLandManager>();
        manager->m_Ground = GROUND;
        planes = &engine::GameObject::Create("PlayArea").AddComponent<PlanesController>();
        planes->m_FarmLandManager = &manager->GetTransform();
        engine::GameObject& left = engine::GameObject::Create("Left", &planes->GetTransform());
        left.SetActive(false);
        planes->m_Left = &left.GetTransform();
        manager->m_PlanesController = planes;
        manager->m_FarmLand = Layout(rows);
        manager->BuildFarmLand();
        engine.Tick(1.0 / 60); // starts: the level enters Idle, then the field and the trees subscribe
    }
    ~Field() { engine::Templates::Clear(); }

    Trees& Tree(std::size_t index) { return dynamic_cast<Trees&>(*manager->m_FarmLandBlocks.at(index)); }
    LevelController& Level() { return *LevelController::Current(); }
    void SetState(const Corvane::Core::LevelState* state) { Level().SetCurrentLevelState(state); }
    // The tree objects 0 .. count-1 as the active tool's reachable trees.
    void Reach(std::size_t count) {
        manager->m_ReachableTree.clear();
        for (std::size_t i = 0; i < count; ++i) {
            manager->m_ReachableTree.emplace_back(&Tree(i).GetGameObject());
        }
    }
    // The tool the swap button offers; None while it is hidden.
    ArmType Offered() const { return scene_parts::Offered(*swap); }
    // The player takes the offered tool; the button is gone by the next frame.
    void TakeOffered() {
        swap->OnNextButtonClick();
        engine.Tick(0.02);
    }
    void RunFor(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.02) {
            engine.Tick(0.02);
        }
    }

    using StartUpMode = Pelloria::GameStartUpModeController::GameStartUpMoods;

    engine::Engine engine;
    ArmController* arm = nullptr;
    SwappingButtonsUIManager* swap = nullptr;
    Pelloria::GameStartUpModeController* startUpMode = nullptr;
    FarmLandManager* manager = nullptr;
    PlanesController* planes = nullptr;
};

// ---------------------------------------------------------------------------- building

TEST(FarmLandManager, BuildCentresTheRowsOnXAndStartsTheColumnsAtZero) {
    struct Case {
        int rows;
        float firstX;
    };
    for (const Case c : {Case{7, -3.0f}, Case{6, -2.5f}, Case{1, 0.0f}}) {
        game_test::SavedGame save;
        std::vector<std::string> rows(static_cast<std::size_t>(c.rows), std::string(10, 'T'));
        rows[0][4] = '.'; // one ground cell
        Field field(rows);
        const FarmLandManager& m = *field.manager;
        ASSERT_EQ(m.TotalNoOfFarmLand(), c.rows * 10 - 1) << c.rows << " rows";
        EXPECT_EQ(m.m_SoilDictionary.size(), static_cast<std::size_t>(c.rows * 10)) << "trees and ground";
        for (int i = 0; i < c.rows; ++i) {
            for (int j = 0; j < 10; ++j) {
                const auto found = m.m_SoilDictionary.find({i, 0, j});
                ASSERT_NE(found, m.m_SoilDictionary.end());
                const FarmLandBlockBaseData* block = found->second.Get();
                ASSERT_NE(block, nullptr);
                const glm::vec3 p = block->GetTransform().LocalPosition();
                EXPECT_EQ(p.x, c.firstX + static_cast<float>(i)) << "row " << i;
                EXPECT_EQ(p.z, static_cast<float>(j)) << "column " << j;
                const bool ground = i == 0 && j == 4;
                EXPECT_EQ(p.y, ground ? -0.25f : 0.5f) << "the template's y stays";
                EXPECT_EQ(dynamic_cast<const Trees*>(block) == nullptr, ground);
            }
        }
        // Tree blocks in build order: row by row, columns ascending, the ground cell skipped.
        EXPECT_EQ(m.m_FarmLandBlocks[3], m.m_SoilDictionary.at({0, 0, 3}).Get());
        EXPECT_EQ(m.m_FarmLandBlocks[4], m.m_SoilDictionary.at({0, 0, 5}).Get());
        EXPECT_EQ(m.m_FarmLandBlocks.back(), m.m_SoilDictionary.at({c.rows - 1, 0, 9}).Get());
        // The play area is told the layout's size: its left plane spans the 10 columns and sits
        // half a plane's width beyond the first row.
        const engine::Transform& left = *field.planes->m_Left;
        EXPECT_TRUE(left.GetGameObject().ActiveSelf());
        EXPECT_FLOAT_EQ(left.LocalScale().y, 10.0f);
        EXPECT_FLOAT_EQ(left.Position().x, -(c.rows * 0.5f + PlanesController::WIDTH * 0.5f));
        EXPECT_EQ(field.Tree(0).m_Tree->LocalScale(), glm::vec3(0.0f)) << "each tree is initialised";
    }
}

TEST(FarmLandManager, RebuildingReplacesTheOldFieldAndClearingEmptiesIt) {
    game_test::SavedGame save;
    Field field({"TT", "T."});
    FarmLandManager& m = *field.manager;
    // The first field has three trees and one ground block, the new one two trees and one ground
    // block. If the old blocks stayed until the end of the frame, seven children would be counted
    // below instead of three.
    m.m_FarmLand = Layout({"T.T"});
    m.BuildFarmLand();
    EXPECT_EQ(m.TotalNoOfFarmLand(), 2);
    EXPECT_EQ(m.m_SoilDictionary.size(), 3u);
    EXPECT_EQ(m.GetTransform().ChildCount(), 3u) << "the old blocks are destroyed at once";
    m.ClearFarmLand();
    EXPECT_EQ(m.TotalNoOfFarmLand(), 0);
    EXPECT_TRUE(m.m_SoilDictionary.empty());
    EXPECT_EQ(m.GetTransform().ChildCount(), 0u);
}

TEST(FarmLandManager, TheAuthoringBuildRefusesUnknownTemplatesAndItsLevelDataRebuildsTheField) {
    game_test::SavedGame save;
    Field field({"T"});
    FarmLandManager& m = *field.manager;

    auto bad = Layout({"T.", ".T"});
    bad->SetLand(1, 1, "Test/Fig");
    m.m_Ground = "Test/Nothing";
    EXPECT_EQ(Pelloria::FarmLand::BuildFarmLand(m, bad),
              (std::vector<std::string>{"row 1, column 1: no block template \"Test/Fig\"",
                                        "the ground: no block template \"Test/Nothing\""}));
    EXPECT_EQ(m.TotalNoOfFarmLand(), 1) << "nothing was built";

    m.m_Ground = GROUND;
    ASSERT_TRUE(Pelloria::FarmLand::BuildFarmLand(m, Layout({"T.", ".T", "TT"})).empty());
    const nlohmann::json stored = m.BuiltFieldToJson();
    EXPECT_EQ(stored["rows"], 3);
    EXPECT_EQ(stored["blocks"].size(), 6u);
    EXPECT_EQ(stored["blocks"][1],
              nlohmann::json::parse(R"({"cell":[0,0,1],"template":"Test/Ground","tree":false,
                                         "position":[-1.0,-0.25,1.0]})"))
        << stored.dump();

    m.ClearFarmLand();
    engine::data::Document doc = engine::data::Document::Parse(stored.dump(), "level.json");
    ASSERT_TRUE(m.LoadBuiltField(doc.Root())) << doc.FirstError();
    EXPECT_EQ(m.BuiltFieldToJson(), stored);
    EXPECT_EQ(m.TotalNoOfFarmLand(), 4);
    EXPECT_EQ(m.m_SoilDictionary.at({2, 0, 1}).Get(), m.m_FarmLandBlocks[3]);

    engine::data::Document broken = engine::data::Document::Parse(
        R"({"rows":1,"columns":1,"blocks":[{"cell":[0,0],"template":"Test/Tree","tree":true,"position":[0,0,0]}]})",
        "level.json");
    EXPECT_FALSE(m.LoadBuiltField(broken.Root()));
    EXPECT_EQ(broken.FirstError(), "level.json: blocks[0].cell: expected a grid cell [row, 0, column]");
    EXPECT_EQ(m.TotalNoOfFarmLand(), 4) << "a broken record builds nothing";
}

// ---------------------------------------------------------------------------- soil

TEST(FarmLandManager, EachTreesSoilSeesTheSoilOfTheTreesAroundIt) {
    game_test::SavedGame save;
    // Rows run along x, columns along z; the ground cell (0, 3) is no neighbour.
    Field field({"TTT.", "TTTT", "TTTT"});
    FarmLandManager& m = *field.manager;
    // Works for tree cells only: a ground cell fails the cast and a cell outside the layout is not
    // in the dictionary, and both throw.
    const auto soilAt = [&](int row, int column, bool wet) -> TileableLevelBlock* {
        auto& tree = dynamic_cast<Trees&>(*m.m_SoilDictionary.at({row, 0, column}).Get());
        return wet ? tree.WetSoil() : tree.Soil();
    };
    // The result has nine slots, the block itself in the middle at index 4. Column + 1 comes
    // first, then the same column, then column - 1, each with the rows ascending.
    const auto seen = [&](int row, int column, bool wet) {
        const auto& set = dynamic_cast<const RecordingRuleSet&>(*soilAt(row, column, wet)->RuleSet());
        std::vector<TileableLevelBlock*> pieces;
        for (const auto& piece : set.last.value()) {
            pieces.push_back(piece.Get());
        }
        return pieces;
    };
    // The dry pass asks for no update, so it checks the neighbourhoods left by setting up the
    // field. The wet pass needs its own update first.
    for (const bool wet : {false, true}) {
        if (wet) {
            m.UpdateWetSoil(); // the wet pieces are switched off, and are updated all the same
        }
        const auto s = [&](int row, int column) { return soilAt(row, column, wet); };
        // Slot 0 is (0,2), slot 1 (1,2) and slot 3 (0,1). A swap of rows and columns would
        // exchange slots 1 and 5 and so be noticed.
        EXPECT_EQ(seen(1, 1, wet),
                  (std::vector<TileableLevelBlock*>{s(0, 2), s(1, 2), s(2, 2), s(0, 1), s(1, 1), s(2, 1),
                                                    s(0, 0), s(1, 0), s(2, 0)}))
            << "a tree surrounded by trees, wet " << wet;
        // At the edge x = -1 and next to the ground cell at z + 1.
        EXPECT_EQ(seen(0, 2, wet),
                  (std::vector<TileableLevelBlock*>{nullptr, nullptr, s(1, 3), nullptr, s(0, 2), s(1, 2),
                                                    nullptr, s(0, 1), s(1, 1)}))
            << "an edge tree, wet " << wet;
    }
}

// Continue into a saw-mode cycle: the tree that was chopped goes back to dry soil while its
// neighbour stands wet. The standing tree's wet piece must be fitted again to neighbours that are
// no longer wet, not only the dry pieces.
TEST(FarmLandManager, AResetRefreshesTheWetSoilOfTheTreesThatStand) {
    game_test::SavedGame save;
    Field field({"TT"}, /*sawMode=*/true);
    field.Tree(0).ActiveWetSoil(true);
    field.Tree(1).ActiveWetSoil(true);
    save.Store().SetString("save_f_s", R"({"states":[true,false]})"); // tree 0 was chopped
    const auto& standingWet = dynamic_cast<const RecordingRuleSet&>(*field.Tree(1).WetSoil()->RuleSet());
    const int before = standingWet.updates;
    field.manager->ResetFarm(false, false);
    EXPECT_EQ(field.Tree(0).CurrentTreeState(), TreeState::NotGrown);
    EXPECT_FALSE(field.Tree(0).WetSoil()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(field.Tree(1).WetSoil()->GetGameObject().ActiveSelf());
    EXPECT_GT(standingWet.updates, before) << "the standing tree's wet soil kept its old fit";
}

// ---------------------------------------------------------------------------- the cycle's counts and tools

TEST(FarmLandManager, WateringTheLastReachableTreeWhileStartedOffersTheSaw) {
    game_test::SavedGame save;
    Field field({"TTTTTT"});
    std::vector<float> watering;
    engine::ScopedConnection c =
        field.manager->OnWateringTree.Subscribe([&](float f) { watering.push_back(f); });

    field.Tree(5).ActiveWetSoil(true); // grown by the field reset at Idle: counted, but not towards the saw
    field.SetState(LevelStateCollectionBase::Started);
    field.Reach(5);
    for (std::size_t i = 0; i < 4; ++i) {
        field.Tree(i).ActiveWetSoil(false);
    }
    EXPECT_EQ(field.Offered(), ArmType::None) << "four of five reachable trees have grown";
    field.Tree(4).ActiveWetSoil(false);
    EXPECT_EQ(field.Offered(), ArmType::SawBlade);
    EXPECT_EQ(field.manager->CurrentChoppableTrees(), 6);
    ASSERT_EQ(watering.size(), 6u);
    EXPECT_FLOAT_EQ(watering.front(), 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(watering.back(), 1.0f);
}

TEST(FarmLandManager, InTheSawStartUpModeTheWateringBarFollowsThePlayersTrees) {
    game_test::SavedGame save;
    Field field({"TTTT"}, /*sawMode=*/true);
    std::vector<float> watering;
    engine::ScopedConnection c =
        field.manager->OnWateringTree.Subscribe([&](float f) { watering.push_back(f); });
    // Growing the four trees reports progress four times, each time 0, because the player has
    // watered none of them.
    field.manager->ResetFarm(true, false); // the saw mode's first cycle: every tree grown
    field.manager->SetUnGrownTrees(1);     // as a tree does when its watering completes
    // All four trees are grown by now, so progress by grown trees would report 1. The expected
    // 0.25 is one tree of the player's out of four.
    field.Tree(0).ActiveWetSoil(false);
    EXPECT_EQ(watering, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f, 0.25f}));
}

TEST(FarmLandManager, ChoppingTheLastReachableTreeOffersTheVacuumPipe) {
    game_test::SavedGame save;
    Field field({"TTTT"});
    std::vector<float> chopping;
    engine::ScopedConnection c =
        field.manager->OnChoppingTree.Subscribe([&](float f) { chopping.push_back(f); });
    field.manager->ResetFarm(true, false);
    field.SetState(LevelStateCollectionBase::Started);
    field.Reach(3);
    field.Tree(0).SetTreeState(TreeState::Chopped);
    field.Tree(1).SetTreeState(TreeState::Chopped);
    EXPECT_EQ(field.Offered(), ArmType::None);
    field.Tree(2).SetTreeState(TreeState::Chopped);
    EXPECT_EQ(field.Offered(), ArmType::VacuumPipe);
    EXPECT_EQ(chopping, (std::vector<float>{0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(field.manager->CurrentChoppableTrees(), 1);
    EXPECT_EQ(field.manager->CurrentChoppedTrees(), 3);
}

TEST(FarmLandManager, TheMoneyOfTheLastOutstandingChoppedTreeEndsTheCycle) {
    game_test::SavedGame save;
    Field field({"TTTT"});
    // The types are set before the trees are cut, so that the counts per type below see them. Two
    // of one kind with another between them show that a repeated type raises its first entry and
    // adds no new one.
    field.Tree(0).m_TreeType = TreeType::Apple;
    field.Tree(1).m_TreeType = TreeType::Money;
    field.Tree(2).m_TreeType = TreeType::Apple;
    field.manager->ResetFarm(true, false);
    field.SetState(LevelStateCollectionBase::Started);
    field.arm->SetActiveArm(ArmType::VacuumPipe);
    for (std::size_t i = 0; i < 3; ++i) {
        field.Tree(i).SetTreeState(TreeState::Chopped);
    }
    // Each collection takes one from the chopped count, which goes 3, 2, 1. The level must stay in
    // Started until the third collection brings it to 0.
    field.Tree(0).SetTreeState(TreeState::CollectedMoney);
    field.Tree(1).SetTreeState(TreeState::CollectedMoney);
    EXPECT_EQ(field.Level().CurrentState(), LevelStateCollectionBase::Started);
    EXPECT_EQ(field.manager->CurrentChoppedTrees(), 1);
    field.Tree(2).SetTreeState(TreeState::CollectedMoney);
    EXPECT_EQ(field.Level().CurrentState(), LevelStateCollection::CycleEnd)
        << "the uncut tree holds nothing open";
    EXPECT_EQ(field.manager->ChoppedTreesTypeCount(),
              (Pelloria::FarmLand::TreeTypeCounts{{TreeType::Apple, 2}, {TreeType::Money, 1}}))
        << "in the order first counted";
}

// The vacuum mode's first cycle: every tree's money lies out but no tree was chopped. Collecting
// it all ends the cycle (the count of chopped trees goes below zero and ends nothing by itself),
// and since that money was never harvested the level goes on, with its tiers.
TEST(FarmLandManager, VacuumStartUpEndsTheCycleWithItsLastMoneyButNeverCompletesTheLevel) {
    game_test::SavedGame save;
    Field field({"TT"});
    field.manager->ResetFarm(false, true);
    field.SetState(LevelStateCollectionBase::Started);
    field.arm->SetActiveArm(ArmType::VacuumPipe);
    EXPECT_EQ(field.Tree(0).CurrentTreeState(), TreeState::FullyGrown);
    EXPECT_EQ(field.manager->CurrentChoppedTrees(), 0);
    // Each tree's (here empty) money in: what a collectable reports when it reaches the pipe.
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(field.Level().CurrentState(), LevelStateCollectionBase::Started) << "tree " << i;
        ASSERT_TRUE(field.Tree(i).ExpectsItsMoney());
        field.manager->UpdateCollectedCollectiblesCount(1.0f);
        field.Tree(i).CheckForCompletion();
        EXPECT_EQ(field.Tree(i).CurrentTreeState(), TreeState::CollectedMoney);
    }
    EXPECT_EQ(field.manager->CurrentChoppedTrees(), -2);
    EXPECT_FLOAT_EQ(field.manager->CurrentCollectedMoney(), 2.0f) << "the bar shows what came in";
    EXPECT_FALSE(field.manager->IsAllLandFarmed());
    EXPECT_EQ(field.Level().CurrentState(), Pelloria::Level::LevelStateCollection::CycleEnd);

    // The next cycle farms from bare soil, and its harvest can complete the level.
    field.SetState(LevelStateCollectionBase::Idle);
    field.manager->ResetFarm(false, false);
    EXPECT_FALSE(field.Tree(0).ExpectsItsMoney());
    field.manager->UpdateCollectedCollectiblesCount(1.0f);
    field.manager->UpdateCollectedCollectiblesCount(1.0f);
    EXPECT_TRUE(field.manager->IsAllLandFarmed());
}

// Fractions that do not add up exactly in single precision still farm the whole land with the
// last collectable, and not before: a mix of twelve trees, and a large field of thirds (whose
// single-precision sum, 38.000046, lies outside the tolerance).
TEST(FarmLandManager, TheWholeLandIsFarmedWithTheLastCollectableDespiteRounding) {
    const std::vector<std::vector<int>> fields = {{3, 7, 11, 13, 3, 6, 9, 7, 10, 3, 12, 7},
                                                  std::vector<int>(38, 3)};
    for (const std::vector<int>& perTree : fields) {
        game_test::SavedGame save;
        engine::Engine engine;
        auto& m = engine::GameObject::Create("Field").AddComponent<FarmLandManager>();
        m.m_FarmLandBlocks.assign(perTree.size(), nullptr);
        for (std::size_t tree = 0; tree < perTree.size(); ++tree) {
            for (int k = 0; k < perTree[tree]; ++k) {
                const bool last = tree + 1 == perTree.size() && k + 1 == perTree[tree];
                EXPECT_EQ(m.m_IsAllLandFarmed, false)
                    << perTree.size() << " trees: tree " << tree << " item " << k;
                m.UpdateCollectedCollectiblesCount(1.0f / static_cast<float>(perTree[tree]));
                if (last) {
                    EXPECT_TRUE(m.m_IsAllLandFarmed) << perTree.size() << " trees";
                }
            }
        }
        EXPECT_NEAR(m.CurrentCollectedMoney(), static_cast<float>(perTree.size()), 1e-4f);
    }
}

TEST(FarmLandManager, IdleZeroesTheCountsAndStartedEmptiesTheReachableTrees) {
    for (const bool sawMode : {false, true}) {
        game_test::SavedGame save;
        Field field({"TTT"}, sawMode);
        FarmLandManager& m = *field.manager;
        field.SetState(LevelStateCollectionBase::Started);
        field.Tree(0).ActiveWetSoil(false);
        field.Tree(1).ActiveWetSoil(false);
        field.Tree(1).SetTreeState(TreeState::Chopped);
        field.Tree(1).SetTreeState(TreeState::CollectedMoney);
        field.Tree(2).ActiveWetSoil(false);
        field.Tree(2).SetTreeState(TreeState::Chopped);
        m.SetUnGrownTrees(3);
        m.UpdateCollectedCollectiblesCount(0.5f);
        field.Reach(2);

        field.SetState(LevelStateCollection::CycleEnd);
        field.SetState(LevelStateCollectionBase::Idle);
        EXPECT_EQ(m.CurrentChoppedTrees(), 0);
        EXPECT_EQ(m.CurrentCollectedMoney(), 0.0f);
        EXPECT_EQ(m.UnGrownTrees(), 0);
        EXPECT_TRUE(m.ChoppedTreesTypeCount().empty());
        EXPECT_TRUE(m.m_ReachableTree.empty());
        EXPECT_EQ(m.CurrentChoppableTrees(), sawMode ? 1 : 0) << "the saw mode keeps its standing trees";

        // After Idle the saw is offered only once the trees that count for it grow again. (The
        // first cycle went on to the vacuum pipe, so the button takes a new saw offer.)
        ASSERT_EQ(field.Offered(), ArmType::SawBlade) << "the first cycle's offer";
        field.swap->ActiveVacuumPipeButton();
        field.TakeOffered();
        field.SetState(LevelStateCollectionBase::Started);
        field.Reach(2);
        field.Tree(0).ResetTree(false);
        field.Tree(0).ActiveWetSoil(false);
        EXPECT_EQ(field.Offered(), ArmType::None) << "saw mode " << sawMode;
        field.Tree(1).ActiveWetSoil(false);
        EXPECT_EQ(field.Offered(), ArmType::SawBlade);

        field.SetState(LevelStateCollection::CycleEnd);
        field.Reach(3);
        field.SetState(LevelStateCollectionBase::Idle);
        field.Reach(3);
        field.SetState(LevelStateCollectionBase::Started);
        EXPECT_TRUE(m.m_ReachableTree.empty()) << "the trees register again for the tool";
    }
}

// ---------------------------------------------------------------------------- the field reset, stored trees

TEST(FarmLandManager, ResetFarmSetsTheTreesUpForTheStartUpMode) {
    struct Case {
        const char* name;
        bool showAllTreeAsGrown;
        bool showMoney;
        TreeState state;
        bool soil;
        bool wetSoil;
        float ground;
        bool cuttable;      // the trigger relay that the tools reach the tree through is on
        bool waitsForMoney; // ExpectsItsMoney: its money counts when collected
    };
    const Case cases[] = {
        {"all grown", true, false, TreeState::FullyGrown, true, true, 0.0f, true, false},
        {"money out", false, true, TreeState::FullyGrown, false, true, 1.0f, false, true},
        {"bare soil", false, false, TreeState::NotGrown, true, false, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        game_test::SavedGame save;
        Field field({"TT"});
        field.Tree(1).ActiveWetSoil(true); // left from an earlier cycle
        // Tree 0 was harvested in an earlier cycle: chopped (its relay off, its ground up), its money in.
        field.Tree(0).ActiveWetSoil(true);
        field.Tree(0).m_TreeEventLauncher->GetGameObject().SetActive(false);
        field.Tree(0).ShowGround(true, nullptr, true);
        field.Tree(0).SetTreeState(TreeState::Chopped);
        field.Tree(0).SetTreeState(TreeState::CollectedMoney);
        field.manager->ResetFarm(c.showAllTreeAsGrown, c.showMoney);
        field.RunFor(1.0);
        for (std::size_t i = 0; i < 2; ++i) {
            Trees& tree = field.Tree(i);
            EXPECT_EQ(tree.CurrentTreeState(), c.state) << c.name << " tree " << i;
            EXPECT_EQ(tree.Soil()->GetGameObject().ActiveSelf(), c.soil) << c.name;
            EXPECT_EQ(tree.WetSoil()->GetGameObject().ActiveSelf(), c.wetSoil) << c.name;
            EXPECT_EQ(tree.m_Ground->LocalScale(), glm::vec3(c.ground)) << c.name << " tree " << i;
            EXPECT_EQ(tree.m_TreeEventLauncher->GetGameObject().ActiveSelf(), c.cuttable)
                << c.name << " tree " << i;
            EXPECT_EQ(tree.ExpectsItsMoney(), c.waitsForMoney) << c.name << " tree " << i;
        }
        EXPECT_EQ(field.manager->GetFarmLandState().states, (std::vector<bool>{false, false})) << c.name;
    }
}

TEST(FarmLandManager, TakingTheVacuumPipeStoresTheStandingTreesForTheNextSawModeCycle) {
    game_test::SavedGame save;
    {
        Field field({"TTTT"}, /*sawMode=*/true);
        field.manager->ResetFarm(true, false);
        field.SetState(LevelStateCollectionBase::Started);
        field.Tree(1).SetTreeState(TreeState::Chopped);
        field.Tree(2).SetTreeState(TreeState::Chopped);
        field.Tree(2).SetTreeState(TreeState::CollectedMoney);
        field.swap->UpdateArmStateChange(ArmType::WaterPipe);
        field.swap->UpdateArmStateChange(ArmType::SawBlade);
        EXPECT_FALSE(save.Store().HasKey("save_f_s")) << "only the vacuum pipe stores";
        field.swap->UpdateArmStateChange(ArmType::VacuumPipe);
        EXPECT_EQ(save.Store().GetString("save_f_s"), R"({"states":[false,true,true,false]})");
    }
    save.Reopen(); // the game is restarted in the middle of the level
    Field field({"TTTT"}, /*sawMode=*/true);
    field.manager->ResetFarm(false, false);
    const std::vector<TreeState> expected = {TreeState::FullyGrown, TreeState::NotGrown, TreeState::NotGrown,
                                             TreeState::FullyGrown};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(field.Tree(i).CurrentTreeState(), expected[i]) << "tree " << i;
    }
    EXPECT_EQ(field.manager->CurrentChoppableTrees(), 2);

    // Outside the saw mode every tree goes back to bare soil, whatever was stored.
    field.startUpMode->m_GameStartUpMode = Field::StartUpMode::Default;
    field.manager->ResetFarm(false, false);
    EXPECT_EQ(field.Tree(0).CurrentTreeState(), TreeState::NotGrown);
}

} // namespace
