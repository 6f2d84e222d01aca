#pragma once
// UILayout: the layout pass that turns RectTransform values into Transform positions.
//
// For a root canvas it places the canvas at the centre of the screen with its scale factor,
// then walks the tree: every enabled layout group arranges its children, then every element's
// pivot position goes into its Transform's local x and y (z and the Transform's rotation and
// scale are left as they are). Objects without a RectTransform inside a canvas count as
// stretched over their parent. Outside any canvas, an element's parent without a RectTransform
// counts as an empty rectangle at the parent's origin.
//
// Canvases run the pass in LateUpdate; the geometry queries of RectTransform run it along the
// element's own chain of ancestors; Canvas::ForceUpdateCanvases runs it everywhere.
#include "engine/core/Fwd.h"
#include "engine/ui/Fwd.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

struct GraphicEntry;

class UILayout {
public:
    // The whole tree of a root canvas (inactive subtrees and disabled nested canvases skipped).
    static void UpdateCanvas(Canvas& root);
    // The same pass, also appending the tree's enabled graphics in drawing order, numbered from
    // `depth` on (Canvas::CollectGraphics sorts the canvases and calls it).
    static void UpdateCanvas(Canvas& root, std::vector<GraphicEntry>& out, int& depth);
    // Places `object`'s chain from its root canvas (or topmost ancestor) down to `object`, and
    // returns its rectangle's size.
    static glm::vec2 PlaceChain(const Transform& object);
    // Places the subtree below `object` (after PlaceChain), whatever its activity.
    static void UpdateSubtree(const Transform& object);
    // The preferred size of an element for the group above it (see VerticalLayoutGroup.h).
    static glm::vec2 PreferredSizeOf(const GameObject& object);
};

} // namespace engine
