#pragma once
// Forward declarations of the tiled level system (block rules, rule sets, mesh maps, the tileable
// blocks and the soil tiles built on them), for headers that only pass pointers around.
namespace TiledLevelSystem {
class BlockRule;
class BlockRuleSet;
class MeshIdMap;
class TileableLevelBlock;
class TileableLevelMap;
} // namespace TiledLevelSystem
namespace SoilTile {
class SoilRuleFile;
class SoilRuleSet;
class SoilWetRuleSet;
class WetSoilBlock;
} // namespace SoilTile
