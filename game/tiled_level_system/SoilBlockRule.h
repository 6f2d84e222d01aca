#pragma once
// SoilBlockRule: a dry soil rule; m_MeshId is the variant it yields.
#include "game/tiled_level_system/SoilMeshIds.h"
#include "game/tiled_level_system/SoilTileBase.h"

namespace SoilTile {

class SoilBlockRule final : public SoilBlockRuleBase<SoilMeshIds> {};

} // namespace SoilTile
