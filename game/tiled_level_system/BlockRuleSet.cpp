/*
 * Picks a mesh id and its turn by trying the rules in order, turning a copy of the neighbourhood
 * while the authored grids stay fixed.
 */
#include "game/tiled_level_system/BlockRuleSet.h"

#include "game/tiled_level_system/TileableLevelBlock.h"

namespace TiledLevelSystem {

BlockNeighbours BlockRuleSet::RotateNeighbours(const BlockNeighbours& neighbours) {
    BlockNeighbours turned;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Example: r = 0, c = 1 (index 1, top) reads index 3 + 2 - 0 = 5, the right cell.
            turned[3 * r + c] = neighbours[3 * c + 2 - r];
        }
    }
    return turned;
}

std::int32_t BlockRuleSet::GetMeshId(const BlockNeighbours& neighbours, glm::vec3& rotation) const {
    std::int32_t result = DefaultMeshId();
    glm::vec3 chosenRotation(0.0f);
    for (const std::shared_ptr<BlockRule>& rule : BlockRules()) {
        if (!rule) {
            continue;
        }
        BlockNeighbours working = neighbours;
        // A Rotate rule whose cells are all None stops here, so it never gets an angle.
        if (rule->Matches(*this, working)) {
            result = rule->MeshId();
            break;
        }
        if (rule->transform == BlockTransform::Rotate) {
            for (int angle = 90; angle <= 270; angle += 90) {
                working = RotateNeighbours(working);
                if (rule->Matches(*this, working)) {
                    result = rule->MeshId();
                    chosenRotation = glm::vec3(0.0f, static_cast<float>(angle), 0.0f);
                }
            }
        }
        if (result != DefaultMeshId()) {
            break;
        }
    }
    // Written only after the search, because Matches can throw midway.
    rotation = chosenRotation;
    return result;
}

} // namespace TiledLevelSystem
