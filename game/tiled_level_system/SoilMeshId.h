#pragma once
// SoilMeshId: one dry soil variant (m_SoilMeshIds) with its mesh object.
#include "game/tiled_level_system/SoilMeshIds.h"
#include "game/tiled_level_system/SoilTileBase.h"

namespace SoilTile {

class SoilMeshId final : public SoilMeshIdBase<SoilMeshIds> {};

} // namespace SoilTile
