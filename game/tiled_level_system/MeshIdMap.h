#pragma once
// MeshIdMap: every mesh variant of one block kind, each with its mesh object.
//
// Invariant the data keeps: every id that a block's rule set can yield has an entry here
// (TileableLevelBlock looks the chosen id up).
#include "game/tiled_level_system/MeshId.h"

#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace TiledLevelSystem {

class MeshIdMap : public engine::Component {
public:
    // Every variant, in list order. Empty entries are skipped by the blocks.
    virtual const std::vector<std::shared_ptr<MeshId>>& Map() const = 0;
};

} // namespace TiledLevelSystem
