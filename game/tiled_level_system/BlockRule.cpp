/*
 * Tests one authored 3 x 3 pattern against a neighbourhood, running the same-kind check on each
 * cell whose condition needs it.
 */
#include "game/tiled_level_system/BlockRule.h"

#include "game/tiled_level_system/BlockRuleSet.h"
#include "game/tiled_level_system/TileableLevelBlock.h"
#include "game/utilities/ArgumentErrors.h"

#include <fmt/format.h>

#include <typeinfo>

namespace TiledLevelSystem {

bool BlockRule::NeighbourMatches(const BlockRuleSet& set,
                                 const engine::ObjectRef<TileableLevelBlock>& block) {
    // A destroyed or switched-off neighbour counts like an empty cell: Diff then holds and Same
    // fails.
    const TileableLevelBlock* neighbour = block.Get();
    if (!neighbour || neighbour->IsBeingDestroyed() || !neighbour->GetGameObject().ActiveSelf()) {
        return false;
    }
    const BlockRuleSet* theirs = neighbour->RuleSet();
    // Dereferencing makes typeid give the concrete class, so two patches that each own a separate
    // SoilRuleSet still join.
    return theirs && typeid(*theirs) == typeid(set);
}

bool BlockRule::Matches(const BlockRuleSet& set, const BlockNeighbours& neighbours) const {
    // Guards the grid[k] reads below, since the vector's length can change; in a grid longer than
    // nine the extra cells are ignored.
    if (grid.size() < neighbours.size()) {
        return false;
    }
    for (std::size_t k = 0; k < neighbours.size(); ++k) {
        switch (grid[k]) {
        case BlockCellRule::None:
            break;
        case BlockCellRule::Diff:
            if (NeighbourMatches(set, neighbours[k])) {
                return false;
            }
            break;
        case BlockCellRule::Same:
            if (!NeighbourMatches(set, neighbours[k])) {
                return false;
            }
            break;
        default:
            throw Corvane::Utilities::ArgumentOutOfRangeError(
                "grid", fmt::format("grid[{}] holds {}, which is no cell rule (None 0, Diff 1, Same 2)", k,
                                    static_cast<std::int32_t>(grid[k])));
        }
    }
    return true;
}

} // namespace TiledLevelSystem
