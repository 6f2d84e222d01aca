/*
 * Exercises how a block picks which of its child meshes to show, then how a map fills cells with
 * blocks and hands each one its neighbourhood. SetMeshState takes an id directly, while
 * UpdateMeshId asks the block's rule set for an id and a turn. PopulateMap has to run before
 * UpdateMap, which passes every block its nine cells through the same rule set path. Both fixtures
 * own an engine in which their objects are created, so each test starts from a fresh scene.
 */
#include "game/tiled_level_system/TileableLevelBlock.h"

#include "TilesTestSupport.h"
#include "game/tiled_level_system/TileableLevelMap.h"

#include "engine/Engine.h"
#include "engine/core/Template.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace tiles_test;

// A block with variants 1, 2 and 3 (3 listed twice: the first entry counts).
struct VariantBlock {
    // Declared first because members are initialised in declaration order: the objects below need
    // a running engine, and it is destroyed after the other members.
    engine::Engine engine;
    TestRuleSet& set = engine::GameObject::Create("rules").AddComponent<TestRuleSet>();
    TileableLevelBlock& block = MakeBlock(&set, "block");
    TestMeshMap& meshes = block.GetGameObject().AddComponent<TestMeshMap>();
    std::vector<engine::GameObject*> variants;

    VariantBlock() {
        // The order matters: variants[2] and variants[3] are the two entries with id 3, which lets
        // a test tell which of them was switched on.
        for (const int id : {1, 2, 3, 3}) {
            variants.push_back(&meshes.Add(id, block));
        }
        block.m_MeshIdMap = &meshes;
    }
    // Flags come in the order the variants were added. Every pointer is dereferenced, so a test
    // that destroys a variant must drop it from the list first.
    std::vector<bool> Shown() const {
        std::vector<bool> on;
        for (const auto* v : variants) {
            on.push_back(v->ActiveSelf());
        }
        return on;
    }
};

TEST(TileableLevelBlock, ShowsExactlyTheChosenVariantTurned) {
    VariantBlock f;
    // Until a mesh state is set the block has id 0 and no mesh, even though its map already has
    // entries.
    EXPECT_EQ(f.block.CurrentMeshId(), 0);
    EXPECT_EQ(f.block.CurrentMesh(), nullptr);

    f.block.SetMeshState(2, {0, 90, 0});
    EXPECT_EQ(f.Shown(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(f.block.CurrentMeshId(), 2);
    EXPECT_EQ(f.block.CurrentMesh(), f.variants[1]);
    EXPECT_NEAR(f.variants[1]->GetTransform().LocalEulerAngles().y, 90, 1e-3);

    // The same id again: the same single variant, only its turn changes.
    f.block.SetMeshState(2, {0, 270, 0});
    EXPECT_EQ(f.Shown(), (std::vector<bool>{false, true, false, false}));
    EXPECT_NEAR(f.variants[1]->GetTransform().LocalEulerAngles().y, 270, 1e-3);

    // Of two entries with one id, the first is shown.
    f.block.SetMeshState(3, {0, 0, 0});
    EXPECT_EQ(f.Shown(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(f.block.CurrentMesh(), f.variants[2]);
}

// An id the map does not have, or a variant whose object is gone, keeps what is shown.
TEST(TileableLevelBlock, AnIdWithoutAVariantKeepsTheVariantShown) {
    VariantBlock f;
    f.block.SetMeshState(1, {0, 180, 0});
    f.block.SetMeshState(9, {0, 90, 0});
    // Destroyed at once, so the map still lists id 2 but its object is gone by the time that id is
    // requested.
    engine::Object::DestroyImmediate(f.variants[1]);
    f.variants.erase(f.variants.begin() + 1);
    f.block.SetMeshState(2, {0, 90, 0});
    EXPECT_EQ(f.block.CurrentMeshId(), 1);
    EXPECT_EQ(f.block.CurrentMesh(), f.variants[0]);
    EXPECT_EQ(f.Shown(), (std::vector<bool>{true, false, false}));
    // Still 180: neither failed call applied its 90 degrees to the variant that stayed.
    EXPECT_NEAR(f.variants[0]->GetTransform().LocalEulerAngles().y, 180, 1e-3);
}

// UpdateMeshId shows what the rule set chose; a rule set that cannot decide (a broken cell)
// leaves the variant shown, and nothing is thrown into the frame.
TEST(TileableLevelBlock, UpdateMeshIdShowsTheChoiceAndSurvivesABrokenRule) {
    VariantBlock f;
    f.set.defaultId = 1;
    // The rule wants a block at the top (+z). With only the right cell (+x) filled, it matches
    // after a quarter turn, so variant 2 shows at 90 degrees.
    f.set.rules.push_back(MakeRule("?#? ??? ???", BlockTransform::Rotate, 2));
    Ring ring(f.set);
    f.block.UpdateMeshId(ring.From("... ..# ..."));
    EXPECT_EQ(f.block.CurrentMeshId(), 2);
    EXPECT_NEAR(f.block.CurrentMesh()->GetTransform().LocalEulerAngles().y, 90, 1e-3);

    // -1 is none of the cell values. The default id is 1, so an id that stays 2 proves the block
    // kept its variant instead of falling back to the default.
    f.set.rules[0]->grid[0] = static_cast<BlockCellRule>(-1);
    EXPECT_NO_THROW(f.block.UpdateMeshId(ring.From("... ... ...")));
    EXPECT_EQ(f.block.CurrentMeshId(), 2);
    EXPECT_EQ(f.Shown(), (std::vector<bool>{false, true, false, false}));
}

// ---------------------------------------------------------------------------- TileableLevelMap

// A rule set that records the neighbourhood each block was updated with.
class SpyRuleSet final : public TestRuleSet {
public:
    // Mutable because GetMeshId is const. The key is the centre block, element 4, so a later
    // update of the same block overwrites its record.
    mutable std::map<const TileableLevelBlock*, BlockNeighbours> seen;
    std::int32_t GetMeshId(const BlockNeighbours& neighbours, glm::vec3& rotation) const override {
        seen[neighbours[4].Get()] = neighbours;
        return TestRuleSet::GetMeshId(neighbours, rotation);
    }
};

struct MapFixture {
    engine::Engine engine;
    SpyRuleSet& spy = engine::GameObject::Create("rules").AddComponent<SpyRuleSet>();
    TileableLevelMap& map = engine::GameObject::Create("map").AddComponent<TileableLevelMap>();

    MapFixture() {
        // The lambda captures the rule set's address by value, so every block built from the
        // template reports to this fixture's spy.
        SpyRuleSet* set = &spy;
        engine::Templates::Register("Test/TileBlock", [set](engine::GameObject& root) {
            root.AddComponent<TileableLevelBlock>().m_RuleSet = set;
        });
        map.m_BlockTemplate = "Test/TileBlock";
    }
    // Uses find, so looking up a cell never inserts one. Cells outside the map, negative ones
    // included, give null.
    TileableLevelBlock* At(int x, int z) const {
        const auto found = map.Map.find(glm::ivec3(x, 0, z));
        return found == map.Map.end() ? nullptr : found->second.Get();
    }
};

TEST(TileableLevelMap, PopulateMapFillsTheRectangleInOrderAndForgetsEarlierBlocks) {
    MapFixture f;
    f.map.PopulateMap({2, 3});
    // Held by reference, so the later size checks see children added by further PopulateMap calls.
    const auto& children = f.map.GetTransform().Children();
    ASSERT_EQ(children.size(), 6u);
    ASSERT_EQ(f.map.Map.size(), 6u);
    int n = 0;
    for (int i = 0; i < 2; ++i) {
        // Children are numbered with z running fastest: in this 2 by 3 map, cell (1, 0) is child
        // 3.
        for (int j = 0; j < 3; ++j, ++n) {
            EXPECT_EQ(children[n]->LocalPosition(), glm::vec3(i, 0, j));
            EXPECT_EQ(children[n]->GetGameObject().Name(),
                      "Test/TileBlock - [" + std::to_string(i) + ", " + std::to_string(j) + "]");
            EXPECT_EQ(f.At(i, j), children[n]->GetGameObject().GetComponent<TileableLevelBlock>());
        }
    }

    f.map.PopulateMap({1, 1});
    EXPECT_EQ(children.size(), 7u);  // the earlier blocks stay ...
    EXPECT_EQ(f.map.Map.size(), 1u); // ... but are not in the new map
    // One side of zero or less is enough to give an empty map, and no child is created for it.
    for (const glm::ivec2 size : {glm::ivec2(0, 3), glm::ivec2(3, -1)}) {
        f.map.PopulateMap(size);
        EXPECT_TRUE(f.map.Map.empty());
    }
    EXPECT_EQ(children.size(), 7u);

    f.map.m_BlockTemplate = "Test/NoSuchTemplate";
    f.map.PopulateMap({2, 2});
    EXPECT_TRUE(f.map.Map.empty());
}

TEST(TileableLevelMap, UpdateMapGivesEveryBlockItsNeighboursFromTheMap) {
    MapFixture f;
    f.map.PopulateMap({3, 3});
    f.map.UpdateMap();
    ASSERT_EQ(f.spy.seen.size(), 9u);
    for (int x = 0; x < 3; ++x) {
        for (int z = 0; z < 3; ++z) {
            const BlockNeighbours& seen = f.spy.seen.at(f.At(x, z));
            for (std::size_t k = 0; k < 9; ++k) {
                // For cell (0, 0), element 0 is the top-left offset (-1, 0, 1). It falls outside
                // the map, so At gives null and the recorded neighbour must be null too.
                const glm::ivec3 cell = glm::ivec3(x, 0, z) + BlockRule::NEIGHBOURS[k];
                EXPECT_EQ(seen[k].Get(), f.At(cell.x, cell.z)) << x << "," << z << " element " << k;
            }
        }
    }
    // The corner (0, 0, 0) has only its top, top-right and right neighbours; the middle all eight.
    const BlockNeighbours& corner = f.spy.seen.at(f.At(0, 0));
    for (std::size_t k = 0; k < 9; ++k) {
        // Element 4 counts as present because a block is part of its own neighbourhood.
        EXPECT_EQ(static_cast<bool>(corner[k]), k == 1 || k == 2 || k == 4 || k == 5) << k;
        EXPECT_TRUE(f.spy.seen.at(f.At(1, 1))[k]) << k;
    }
}

// A switched-off neighbour in the map reads as a gap.
TEST(TileableLevelMap, ASwitchedOffNeighbourIsAGap) {
    MapFixture f;
    f.spy.defaultId = 1;
    // Fixed matters here: block (0, 0) has gaps on its other sides from the start, so a rule
    // allowed to rotate would match before the neighbour is switched off.
    f.spy.rules.push_back(MakeRule("?.? ??? ???", BlockTransform::Fixed, 2));
    f.map.PopulateMap({1, 2});
    // Both ids need a mesh before UpdateMap runs, since an id without a variant would leave the
    // current id unchanged.
    for (const auto& [cell, block] : f.map.Map) {
        auto& meshes = block->GetGameObject().AddComponent<TestMeshMap>();
        meshes.Add(1, *block);
        meshes.Add(2, *block);
        block->m_MeshIdMap = &meshes;
    }
    f.map.UpdateMap();
    EXPECT_EQ(f.At(0, 0)->CurrentMeshId(), 1);
    // The block stays in the map and only its object is inactive. The second UpdateMap then finds
    // a gap at the top, and the rule's 2 replaces the default 1.
    f.At(0, 1)->GetGameObject().SetActive(false);
    f.map.UpdateMap();
    EXPECT_EQ(f.At(0, 0)->CurrentMeshId(), 2);
}

} // namespace
