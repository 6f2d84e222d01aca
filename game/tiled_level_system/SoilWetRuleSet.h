#pragma once
// SoilWetRuleSet: the wet soil rule set (m_DefaultMeshId, m_BlockRules). Its class is what
// makes wet soil a kind of its own: a wet soil patch joins only with wet soil patches.
// The rules come from assets/soil (SoilRuleFile).
#include "game/tiled_level_system/SoilTileBase.h"
#include "game/tiled_level_system/SoilWetBlockRule.h"
#include "game/tiled_level_system/SoilWetMeshIds.h"

namespace SoilTile {

class SoilWetRuleSet final : public SoilRuleSetBase<SoilWetMeshIds, SoilWetBlockRule> {};

} // namespace SoilTile
