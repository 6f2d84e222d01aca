#pragma once
// SoilWetBlockRule: a wet soil rule; m_MeshId is the variant it yields.
#include "game/tiled_level_system/SoilTileBase.h"
#include "game/tiled_level_system/SoilWetMeshIds.h"

namespace SoilTile {

class SoilWetBlockRule final : public SoilBlockRuleBase<SoilWetMeshIds> {};

} // namespace SoilTile
