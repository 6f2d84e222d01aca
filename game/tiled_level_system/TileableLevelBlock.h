#pragma once
// TileableLevelBlock: a grid block that owns alternative mesh objects (its variants, listed in
// its MeshIdMap) and shows exactly one of them, turned about y, as its rule set chooses from the
// block's 3 x 3 neighbourhood.
//
// Call UpdateMeshId with the neighbourhood whenever the blocks around may have changed (the farm
// field does, and TileableLevelMap::UpdateMap). A variant stays shown until the next
// SetMeshState; CurrentMeshId and CurrentMesh are 0 and empty until the first one.
#include "game/tiled_level_system/BlockRule.h"
#include "game/tiled_level_system/BlockRuleSet.h"
#include "game/tiled_level_system/MeshIdMap.h"

#include "engine/core/GameObject.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace TiledLevelSystem {

class TileableLevelBlock : public engine::Component {
public:
    engine::ObjectRef<MeshIdMap> m_MeshIdMap;           // the variants this block can show
    engine::ObjectRef<engine::GameObject> m_MeshHolder; // where the variants hang; read by no operation
    engine::ObjectRef<BlockRuleSet> m_RuleSet;          // decides the variant and the kind

    std::int32_t CurrentMeshId() const { return _currentMeshId; }
    void SetCurrentMeshId(std::int32_t id) { _currentMeshId = id; }
    engine::GameObject* CurrentMesh() const { return _currentMesh.Get(); }
    void SetCurrentMesh(engine::GameObject* mesh) { _currentMesh = mesh; }
    BlockRuleSet* RuleSet() const { return m_RuleSet.Get(); }

    // Asks the rule set for id and rotation and shows them (SetMeshState). Without a rule set,
    // or when the rule set cannot decide (a rule cell outside BlockCellRule), the variant that
    // is shown stays.
    void UpdateMeshId(const BlockNeighbours& neighbours);

    // Shows variant `id` turned by `rotation` (Euler degrees, applied as the mesh object's local
    // rotation): the first entry of the map with that id becomes CurrentMesh and is switched on,
    // every other entry's mesh object is switched off. When the map has no entry for the id (or
    // its mesh object is gone), nothing changes: the variant that is shown stays.
    virtual void SetMeshState(std::int32_t id, glm::vec3 rotation);

private:
    std::int32_t _currentMeshId = 0;
    engine::ObjectRef<engine::GameObject> _currentMesh;
};

} // namespace TiledLevelSystem
