#pragma once
// The generic bases of the soil kinds. Dry and wet soil each have a mesh id, a mesh map, a rule
// and a rule set that differ only in the enumeration they use; the concrete classes
// (SoilMeshId ... SoilRuleSet, SoilWetMeshId ... SoilWetRuleSet) derive from these.
//
// The rule sets' and mesh maps' lists are read through caches built on first use and never
// rebuilt: replacing or extending m_BlockRules or m_SoilMeshIdMap after the first use is not seen
// until the component is made anew (so fill them before the first use, as SoilRuleFile does).
// The entries are shared, so an edit of a rule itself (validation giving it a new grid) is seen.
#include "game/tiled_level_system/BlockRule.h"
#include "game/tiled_level_system/BlockRuleSet.h"
#include "game/tiled_level_system/MeshId.h"
#include "game/tiled_level_system/MeshIdMap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace SoilTile {

template <class Ids> class SoilMeshIdBase : public TiledLevelSystem::MeshId {
public:
    Ids m_SoilMeshIds{}; // the variant

    std::int32_t id() const override { return static_cast<std::int32_t>(m_SoilMeshIds); }
};

template <class Entry> class SoilMeshIdMapBase : public TiledLevelSystem::MeshIdMap {
public:
    std::vector<std::shared_ptr<Entry>> m_SoilMeshIdMap; // every variant with its mesh object

    const std::vector<std::shared_ptr<TiledLevelSystem::MeshId>>& Map() const override {
        if (!_meshIdMap) {
            _meshIdMap.emplace(m_SoilMeshIdMap.begin(), m_SoilMeshIdMap.end());
        }
        return *_meshIdMap;
    }

private:
    mutable std::optional<std::vector<std::shared_ptr<TiledLevelSystem::MeshId>>> _meshIdMap;
};

template <class Ids> class SoilBlockRuleBase : public TiledLevelSystem::BlockRule {
public:
    Ids m_MeshId{}; // the variant this rule yields

    std::int32_t MeshId() const override { return static_cast<std::int32_t>(m_MeshId); }
};

template <class Ids, class Rule> class SoilRuleSetBase : public TiledLevelSystem::BlockRuleSet {
public:
    Ids m_DefaultMeshId{};                           // yielded when no rule decides
    std::vector<std::shared_ptr<Rule>> m_BlockRules; // in priority order, first first

    std::int32_t DefaultMeshId() const override { return static_cast<std::int32_t>(m_DefaultMeshId); }
    const std::vector<std::shared_ptr<TiledLevelSystem::BlockRule>>& BlockRules() const override {
        if (!_blockRules) {
            _blockRules.emplace(m_BlockRules.begin(), m_BlockRules.end());
        }
        return *_blockRules;
    }
    std::string_view DefaultMeshIdSerializedVariableName() const override { return "m_DefaultMeshId"; }
    std::string_view BlockRulesSerializedVariableName() const override { return "m_BlockRules"; }

    // Edit-time validation, run by the authoring tool after the rule data was edited: a rule
    // whose grid does not have exactly nine cells gets a new grid of nine None cells (which
    // matches every neighbourhood); grids of nine cells stay as they are.
    void OnValidate() {
        for (const std::shared_ptr<Rule>& rule : m_BlockRules) {
            if (rule && rule->grid.size() != 9) {
                rule->grid.assign(9, TiledLevelSystem::BlockCellRule::None);
            }
        }
    }

private:
    mutable std::optional<std::vector<std::shared_ptr<TiledLevelSystem::BlockRule>>> _blockRules;
};

} // namespace SoilTile
