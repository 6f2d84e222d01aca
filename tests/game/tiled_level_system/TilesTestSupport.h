#pragma once
// Test support for the tiled level system: rules and neighbourhoods written as pictures.
//
// A picture is the 3 x 3 neighbourhood seen from above, rows top (+z) to bottom, separated by
// '/': "?#? .?. ?.?". In rule grids '#' is Same, '.' Diff, '?' None; in neighbourhoods '#' is a
// block of the kind and anything else an empty cell.
#include "game/tiled_level_system/BlockRule.h"
#include "game/tiled_level_system/BlockRuleSet.h"
#include "game/tiled_level_system/MeshIdMap.h"
#include "game/tiled_level_system/TileableLevelBlock.h"

#include "engine/core/GameObject.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tiles_test {

using namespace TiledLevelSystem;

inline std::string Cells(std::string_view picture) {
    std::string cells;
    for (const char c : picture) {
        if (c != ' ') {
            cells += c;
        }
    }
    return cells;
}

inline std::vector<BlockCellRule> Grid(std::string_view picture) {
    std::vector<BlockCellRule> grid;
    for (const char c : Cells(picture)) {
        grid.push_back(c == '#' ? BlockCellRule::Same : c == '.' ? BlockCellRule::Diff : BlockCellRule::None);
    }
    return grid;
}

class TestRule final : public BlockRule {
public:
    std::int32_t id = 0;
    std::int32_t MeshId() const override { return id; }
};

inline std::shared_ptr<BlockRule> MakeRule(std::string_view picture, BlockTransform transform,
                                           std::int32_t id) {
    auto rule = std::make_shared<TestRule>();
    rule->grid = Grid(picture);
    rule->transform = transform;
    rule->id = id;
    return rule;
}

class TestRuleSet : public BlockRuleSet {
public:
    std::int32_t defaultId = 0;
    std::vector<std::shared_ptr<BlockRule>> rules;

    std::int32_t DefaultMeshId() const override { return defaultId; }
    const std::vector<std::shared_ptr<BlockRule>>& BlockRules() const override { return rules; }
    std::string_view DefaultMeshIdSerializedVariableName() const override { return "defaultId"; }
    std::string_view BlockRulesSerializedVariableName() const override { return "rules"; }
};

// Derived from TestRuleSet, yet a kind of its own: classes are compared exactly.
class OtherRuleSet final : public TestRuleSet {};

inline TileableLevelBlock& MakeBlock(BlockRuleSet* set, const std::string& name = "block",
                                     engine::Transform* parent = nullptr) {
    auto& block = engine::GameObject::Create(name, parent).AddComponent<TileableLevelBlock>();
    block.m_RuleSet = set;
    return block;
}

class TestMeshId final : public MeshId {
public:
    std::int32_t value = 0;
    std::int32_t id() const override { return value; }
};

class TestMeshMap final : public MeshIdMap {
public:
    std::vector<std::shared_ptr<MeshId>> map;
    const std::vector<std::shared_ptr<MeshId>>& Map() const override { return map; }

    // Adds variant `id`, shown by a new child object of `block` named "variant <id>".
    engine::GameObject& Add(std::int32_t id, TileableLevelBlock& block) {
        auto entry = std::make_shared<TestMeshId>();
        entry->value = id;
        auto& mesh = engine::GameObject::Create("variant " + std::to_string(id), &block.GetTransform());
        entry->m_MeshObject = &mesh;
        map.push_back(entry);
        return mesh;
    }
};

// Nine blocks of one kind, one per neighbourhood cell.
struct Ring {
    explicit Ring(BlockRuleSet& set) {
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            blocks[k] = &MakeBlock(&set, "cell " + std::to_string(k));
        }
    }
    BlockNeighbours From(std::string_view picture) const {
        const std::string cells = Cells(picture);
        BlockNeighbours neighbours;
        for (std::size_t k = 0; k < neighbours.size(); ++k) {
            if (cells.at(k) == '#') {
                neighbours[k] = blocks[k];
            }
        }
        return neighbours;
    }
    std::array<TileableLevelBlock*, 9> blocks{};
};

} // namespace tiles_test
