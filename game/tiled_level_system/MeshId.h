#pragma once
// MeshId: one mesh variant of a block kind: its id and the mesh object that shows it (a child
// object of the block, switched on and off by TileableLevelBlock).
#include "engine/core/GameObject.h"

#include <cstdint>

namespace TiledLevelSystem {

class MeshId {
public:
    virtual ~MeshId() = default;

    engine::ObjectRef<engine::GameObject> m_MeshObject; // the object that shows this variant

    // The mesh id of this variant.
    virtual std::int32_t id() const = 0;
};

} // namespace TiledLevelSystem
