#pragma once
// TileableLevelBlockDB: the blocks of a tile map by integer grid cell (x, y, z), stored with the
// scene as the parallel lists of SerializedDictionary. GridCellHash hashes grid cells for any
// such dictionary.
#include "game/tiled_level_system/TileableLevelBlock.h"
#include "game/utilities/SerializedDictionary.h"

#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>

namespace TiledLevelSystem {

struct GridCellHash {
    std::size_t operator()(const glm::ivec3& cell) const noexcept {
        // Three 21-bit fields: distinct for every cell of any field we build (|coordinate| < 2^20).
        const auto field = [](int v) {
            return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)) & 0x1FFFFF;
        };
        const std::uint64_t key = field(cell.x) | (field(cell.y) << 21) | (field(cell.z) << 42);
        const std::uint64_t mixed = key * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(mixed ^ (mixed >> 32)); // folded: size_t is 32 bits in the browser
    }
};

class TileableLevelBlockDB
    : public Corvane::Utilities::SerializedDictionary<glm::ivec3, engine::ObjectRef<TileableLevelBlock>,
                                                      GridCellHash> {
public:
    using SerializedDictionary::SerializedDictionary;
};

} // namespace TiledLevelSystem
