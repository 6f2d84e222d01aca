#pragma once
// SoilWetMeshId: one wet soil variant (m_SoilMeshIds) with its mesh object.
#include "game/tiled_level_system/SoilTileBase.h"
#include "game/tiled_level_system/SoilWetMeshIds.h"

namespace SoilTile {

class SoilWetMeshId final : public SoilMeshIdBase<SoilWetMeshIds> {};

} // namespace SoilTile
