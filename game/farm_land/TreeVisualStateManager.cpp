/*
 * Picks a tree's look by scale; with ranges (0, 1] and (1, 2], a scale of 1 shows only the first.
 */
#include "game/farm_land/TreeVisualStateManager.h"

namespace Pelloria::Controllers {

void TreeVisualStateManager::ActiveAppropriateTee(float scale) {
    const auto contains = [scale](glm::vec2 range) { return range.x < scale && scale <= range.y; };
    // The initial range (0, 0) holds no scale, so the first call always reaches the loop.
    if (contains(_tempApplicableRange)) {
        return;
    }
    for (const TreeVisualPiece& piece : m_TreeVisualPieces) {
        const bool shown = contains(piece.ApplicableRange());
        if (shown) {
            _tempApplicableRange = piece.ApplicableRange();
        }
        if (engine::GameObject* look = piece.TreeState()) {
            look->SetActive(shown);
        }
    }
}

} // namespace Pelloria::Controllers
