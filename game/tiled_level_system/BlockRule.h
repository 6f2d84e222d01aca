#pragma once
// BlockRule: one rule of a rule set: a condition per neighbourhood cell, the mesh id it yields,
// and whether it may be tried turned.
//
// The neighbour order. Every neighbourhood array and every rule grid lists the nine cells of a
// block's 3 x 3 neighbourhood row by row, the +z row first, x from -1 to +1 within a row; index
// 4 is the block itself. Seen from above (x to the right, z up):
//
//     0 (-1,+1)   1 (0,+1)   2 (+1,+1)
//     3 (-1, 0)   4 (0, 0)   5 (+1, 0)
//     6 (-1,-1)   7 (0,-1)   8 (+1,-1)
//
// The caller builds the neighbourhood from its own grid (TileableLevelMap, the farm field):
// element k is the block at the centre's cell + Neighbours[k], or empty where there is none.
#include "game/tiled_level_system/BlockCellRule.h"
#include "game/tiled_level_system/Fwd.h"

#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace TiledLevelSystem {

// A block's 3 x 3 neighbourhood in the neighbour order; empty where no block stands.
using BlockNeighbours = std::array<engine::ObjectRef<TileableLevelBlock>, 9>;

class BlockRule {
public:
    // The grid offsets (x, y, z) of the neighbourhood cells, in the neighbour order.
    static inline const std::array<glm::ivec3, 9> NEIGHBOURS = {
        glm::ivec3(-1, 0, 1),  glm::ivec3(0, 0, 1),  glm::ivec3(1, 0, 1),
        glm::ivec3(-1, 0, 0),  glm::ivec3(0, 0, 0),  glm::ivec3(1, 0, 0),
        glm::ivec3(-1, 0, -1), glm::ivec3(0, 0, -1), glm::ivec3(1, 0, -1),
    };

    virtual ~BlockRule() = default;

    // One condition per neighbourhood cell, in the neighbour order. Nine entries; a grid of any
    // other length is replaced by nine None cells when the rule set is validated.
    std::vector<BlockCellRule> grid = std::vector<BlockCellRule>(9, BlockCellRule::None);
    BlockTransform transform = BlockTransform::Fixed;

    // The mesh id this rule yields.
    virtual std::int32_t MeshId() const = 0;

    // True if every cell condition holds for `neighbours`, judged against `set` (which decides
    // what a block of the same kind is). The cells are tested in order and the first failing one
    // ends the test. A cell holding a value other than None, Diff or Same raises
    // Corvane::Utilities::ArgumentOutOfRangeError (parameter "grid") when the test reaches it.
    // A grid shorter than the neighbourhood never matches: it cannot be evaluated.
    bool Matches(const BlockRuleSet& set, const BlockNeighbours& neighbours) const;

private:
    // The same-block test: the element is a live block whose own object is switched on and whose
    // rule set is of the very class of `set` (classes are compared, not instances).
    static bool NeighbourMatches(const BlockRuleSet& set, const engine::ObjectRef<TileableLevelBlock>& block);
};

} // namespace TiledLevelSystem
