#pragma once
// Canvas: the root of a tree of UI elements drawn over the 3D view, in screen space.
//
// A canvas whose object has no canvas above it is a root canvas: its rectangle is the whole
// screen, measured in canvas units (screen pixels divided by the scale factor of its
// CanvasScaler, see CanvasScaler.h). The layout pass places its Transform at the centre of the
// screen with that scale factor, so every element below has its pivot at its screen position.
// A canvas below another canvas is laid out as an ordinary element of the outer one.
//
// The component's enabled flag shows or hides everything under the canvas: a disabled canvas is
// neither drawn nor hit by touches, and neither is its content. Root canvases draw in SortOrder
// (higher on top; equal orders in the order they were enabled). A nested canvas with
// OverrideSorting puts its content in its own SortOrder instead of its root's.
//
// Canvas DOES NOT draw; a render back end walks CollectGraphics.
#include "engine/core/Component.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

// One visible graphic in drawing order, with what the back end and the hit test need.
struct GraphicEntry {
    Graphic* graphic = nullptr;
    Canvas* rootCanvas = nullptr;
    int sortOrder = 0;
    int depth = 0;              // position in drawing order, 0 drawn first
    Rect localRect;             // the graphic's rectangle in its object's own units
    float alpha = 1.0f;         // product of the canvas groups above
    bool blocksRaycasts = true; // false under a canvas group that lets touches through
};

class Canvas final : public Component {
public:
    int SortOrder = 0;            // higher draws on top
    bool OverrideSorting = false; // nested canvases only: use SortOrder instead of the root's

    // Screen pixels per canvas unit, from the CanvasScaler on this object (or the default rule
    // when there is none). Meaningful for root canvases.
    float ScaleFactor() const;
    // The canvas rectangle's size in canvas units: the screen divided by the scale factor.
    glm::vec2 CanvasSize() const;
    bool IsRootCanvas() const;
    // The root canvas this object draws in, or nullptr outside any canvas.
    static Canvas* RootOf(const GameObject& object);

    // Lays out every enabled root canvas (the layout pass runs at every canvas's LateUpdate as
    // well; call this to read positions in the middle of a frame).
    static void ForceUpdateCanvases();
    // Every graphic that draws this frame, in drawing order (first is drawn first): enabled root
    // canvases by sort order, each tree depth-first with later siblings on top of earlier ones
    // and children on top of their parents. Inactive objects, disabled graphics and the content
    // of disabled canvases are left out. Lays out the canvases first. `out` is cleared first.
    static void CollectGraphics(std::vector<GraphicEntry>& out);
    // Enabled canvases on active objects, in the order they were enabled.
    static const std::vector<Canvas*>& EnabledCanvases();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
};

} // namespace engine
