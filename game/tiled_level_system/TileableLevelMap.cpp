/*
 * Fills a rectangle with template-made blocks one unit apart, then has each block choose its mesh
 * from the cells around it. Both steps share Map: PopulateMap rebuilds it, and UpdateMap walks it
 * and also looks up neighbours in it, so blocks without an entry there are neither updated nor
 * seen by others.
 */
#include "game/tiled_level_system/TileableLevelMap.h"

#include "game/utilities/SceneObjectUtility.h"

#include "engine/core/Template.h"

#include <fmt/format.h>

namespace TiledLevelSystem {

void TileableLevelMap::PopulateMap(glm::ivec2 size) {
    Map = TileableLevelBlockDB();
    if (!engine::Templates::Has(m_BlockTemplate)) {
        return;
    }
    for (int i = 0; i < size.x; ++i) {
        for (int j = 0; j < size.y; ++j) {
            engine::GameObject& object =
                Corvane::Utilities::SceneObjectUtility::InstantiateTemplate(m_BlockTemplate, &GetTransform());
            object.GetTransform().SetLocalPosition(glm::vec3(i, 0, j));
            object.SetName(object.Name() + fmt::format(" - [{}, {}]", i, j));
            if (auto* block = object.GetComponent<TileableLevelBlock>()) {
                Map.insert_or_assign(glm::ivec3(i, 0, j), engine::ObjectRef<TileableLevelBlock>(block));
            }
        }
    }
}

void TileableLevelMap::UpdateMap() {
    for (const auto& [cell, ref] : Map) {
        TileableLevelBlock* block = ref.Get();
        if (!block) {
            continue;
        }
        BlockNeighbours neighbours;
        for (std::size_t k = 0; k < neighbours.size(); ++k) {
            // Slot k belongs to offset NEIGHBOURS[k]. A cell with no entry leaves its slot an
            // empty reference, so blocks on the rim need no special case.
            const auto found = Map.find(cell + BlockRule::NEIGHBOURS[k]);
            if (found != Map.end()) {
                neighbours[k] = found->second;
            }
        }
        block->UpdateMeshId(neighbours);
    }
}

} // namespace TiledLevelSystem
