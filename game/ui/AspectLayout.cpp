/*
 * Checks the root canvas's shape after each frame's updates and rewrites the element's placement
 * only when the orientation differs from the one last applied.
 */
#include "game/ui/AspectLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

void AspectLayout::Start() {
    LateUpdate();
}

void AspectLayout::LateUpdate() {
    engine::RectTransform* rect = m_Rect.Get();
    const engine::Canvas* canvas = rect ? engine::Canvas::RootOf(rect->GetGameObject()) : nullptr;
    if (!canvas) {
        return;
    }
    const glm::vec2 size = canvas->CanvasSize();
    const bool landscape = size.x > size.y;
    // The initial -1 matches neither 0 nor 1, so the first pass that finds a canvas places the
    // element. A square canvas counts as portrait.
    if (_applied != static_cast<int>(landscape)) {
        Apply(landscape);
    }
}

void AspectLayout::Apply(bool landscape) {
    engine::RectTransform* rect = m_Rect.Get();
    const Place& place = landscape ? m_Landscape : m_Portrait;
    rect->AnchorMin = place.anchorMin;
    rect->AnchorMax = place.anchorMax;
    rect->Pivot = place.pivot;
    rect->AnchoredPosition = place.position;
    _applied = static_cast<int>(landscape);
}
