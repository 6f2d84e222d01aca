#pragma once
// VerticalLayoutGroup: stacks the active children of its object top to bottom.
//
// In the group's rectangle, inside Padding, with Spacing between neighbours:
//   - a child's height is its preferred height when ControlChildHeight is set (plus an equal
//     share of the left-over height when ChildForceExpandHeight is set too), else its own;
//     its width is the inner width when ControlChildWidth and ChildForceExpandWidth are set,
//     its preferred width when only ControlChildWidth is, else its own (force-expand flags act
//     only on controlled axes);
//   - with ChildScaleWidth / ChildScaleHeight a child takes room by its size times its local
//     scale (a row popping in from scale 0 pushes the rows below down as it grows);
//   - the column of children sits in the inner rectangle by ChildAlignment, and each child
//     within the inner width by the same alignment's horizontal part.
// The group anchors each child at the group's top-left corner and writes its AnchoredPosition
// (and SizeDelta on controlled axes). Preferred sizes: a LayoutElement's when given, else a
// nested group's, else a label's, else 0.
//
// Enabled groups on active objects rebuild at every layout pass (each frame, and before every
// geometry query below them), so they follow changing children without being told;
// ForceRebuild applies the layout at once.
#include "engine/core/Component.h"
#include "engine/core/Fwd.h"

#include <glm/glm.hpp>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class VerticalLayoutGroup final : public Component {
public:
    RectOffset Padding;
    float Spacing = 0.0f;
    TextAnchor ChildAlignment = TextAnchor::UpperLeft;
    bool ControlChildWidth = false;
    bool ControlChildHeight = false;
    bool ChildForceExpandWidth = false;
    bool ChildForceExpandHeight = false;
    bool ChildScaleWidth = false;
    bool ChildScaleHeight = false;

    // Lays out this group's children now (after placing the group itself).
    void ForceRebuild();
    // The size the group asks for: padding plus the stacked children.
    glm::vec2 PreferredSize() const;

    // The arrangement for a group rectangle of `size`; the layout pass calls it.
    void Arrange(glm::vec2 size) const;
};

} // namespace engine
