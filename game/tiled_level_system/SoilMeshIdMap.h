#pragma once
// SoilMeshIdMap: the dry soil variants of a block (m_SoilMeshIdMap), read as Map().
#include "game/tiled_level_system/SoilMeshId.h"
#include "game/tiled_level_system/SoilTileBase.h"

namespace SoilTile {

class SoilMeshIdMap final : public SoilMeshIdMapBase<SoilMeshId> {};

} // namespace SoilTile
