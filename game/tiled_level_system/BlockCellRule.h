#pragma once
// The two small enumerations of the neighbour rules: what a rule asks of one neighbourhood cell,
// and whether a rule may also be tried turned.
#include <cstdint>

namespace TiledLevelSystem {

// The condition a rule puts on one cell of a block's 3 x 3 neighbourhood.
enum class BlockCellRule : std::int32_t {
    None = 0, // not tested
    Diff = 1, // the cell must not hold a block of the same kind
    Same = 2, // the cell must hold a block of the same kind
};

// How a rule may be applied. There is no mirroring.
enum class BlockTransform : std::int32_t {
    Fixed = 0,  // tested only as authored
    Rotate = 1, // also tested against the neighbourhood turned by one, two and three quarter turns
};

} // namespace TiledLevelSystem
