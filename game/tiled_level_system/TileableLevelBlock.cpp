#include "game/tiled_level_system/TileableLevelBlock.h"

#include "game/utilities/ArgumentErrors.h"

namespace TiledLevelSystem {

void TileableLevelBlock::UpdateMeshId(const BlockNeighbours& neighbours) {
    const BlockRuleSet* set = RuleSet();
    if (!set) {
        return;
    }
    glm::vec3 rotation(0.0f);
    std::int32_t id = 0;
    try {
        id = set->GetMeshId(neighbours, rotation);
    } catch (const Corvane::Utilities::ArgumentOutOfRangeError&) {
        // A broken rule decides nothing; this runs inside the frame loop, so keep what is shown.
        return;
    }
    SetMeshState(id, rotation);
}

void TileableLevelBlock::SetMeshState(std::int32_t id, glm::vec3 rotation) {
    const MeshIdMap* map = m_MeshIdMap.Get();
    if (!map) {
        return;
    }
    const auto& entries = map->Map();
    engine::GameObject* chosen = nullptr;
    for (const auto& entry : entries) {
        if (entry && entry->id() == id) {
            chosen = entry->m_MeshObject.Get();
            break;
        }
    }
    if (!chosen) {
        return;
    }
    _currentMeshId = id;
    _currentMesh = chosen;
    for (const auto& entry : entries) {
        engine::GameObject* mesh = entry ? entry->m_MeshObject.Get() : nullptr;
        // The chosen one is left on rather than switched off and on again: same end state,
        // without a needless disable/enable of its components.
        if (mesh && mesh != chosen) {
            mesh->SetActive(false);
        }
    }
    chosen->SetActive(true);
    chosen->GetTransform().SetLocalEulerAngles(rotation);
}

} // namespace TiledLevelSystem
