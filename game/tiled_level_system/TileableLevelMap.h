#pragma once
// TileableLevelMap: a level-authoring aid that fills a rectangle with tileable blocks made from
// a template and updates every block's mesh from its neighbours. The authoring tool calls
// PopulateMap and UpdateMap; nothing calls them during play.
//
// Each block stands at local position (i, 0, j) and is keyed by that cell in Map.
#include "game/tiled_level_system/TileableLevelBlockDB.h"

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace TiledLevelSystem {

class TileableLevelMap : public engine::Component {
public:
    TileableLevelBlockDB Map;    // every block of the map by its grid cell (x, 0, z)
    std::string m_BlockTemplate; // name of the template (engine::Templates) blocks are made from

    // Replaces Map by a new one holding size.x by size.y blocks made from m_BlockTemplate, as
    // children of this object: for i < size.x, then j < size.y, a block at (i, 0, j) whose name
    // gets " - [i, j]" appended. Blocks of an earlier call stay where they are but are not in
    // the new map. A size with x or y <= 0, or a template that is not registered, leaves the map
    // empty; a template whose root has no TileableLevelBlock makes objects but no map entries.
    void PopulateMap(glm::ivec2 size);

    // Updates every block of Map (in the map's enumeration order) from the blocks around it in
    // Map. The outcome does not depend on the order: a block's choice depends only on which
    // neighbours exist and are switched on.
    void UpdateMap();
};

} // namespace TiledLevelSystem
