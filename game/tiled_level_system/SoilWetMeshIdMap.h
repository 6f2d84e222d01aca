#pragma once
// SoilWetMeshIdMap: the wet soil variants of a block (m_SoilMeshIdMap), read as Map().
#include "game/tiled_level_system/SoilTileBase.h"
#include "game/tiled_level_system/SoilWetMeshId.h"

namespace SoilTile {

class SoilWetMeshIdMap final : public SoilMeshIdMapBase<SoilWetMeshId> {};

} // namespace SoilTile
