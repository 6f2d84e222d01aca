#pragma once
// SoilRuleSet: the dry soil rule set (m_DefaultMeshId, m_BlockRules). Its class is what
// makes dry soil a kind of its own: a dry soil patch joins only with dry soil patches.
// The rules come from assets/soil (SoilRuleFile).
#include "game/tiled_level_system/SoilBlockRule.h"
#include "game/tiled_level_system/SoilMeshIds.h"
#include "game/tiled_level_system/SoilTileBase.h"

namespace SoilTile {

class SoilRuleSet final : public SoilRuleSetBase<SoilMeshIds, SoilBlockRule> {};

} // namespace SoilTile
