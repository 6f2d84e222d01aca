/*
 * Stacks child rectangles in a column by rewriting their RectTransform values, which the layout
 * pass then turns into Transform positions. PreferredSize reports upwards what the column needs,
 * while Arrange fits it into a size given from above. Both filter children through ForEachChild
 * and ask UILayout::PreferredSizeOf about controlled axes, which recurses into nested groups.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"

#include <algorithm>

namespace engine {
namespace {

// The children that take part: switched on (by their own flag, so a group laid out while its
// own object is off still arranges), with a RectTransform, not ignoring layout.
template <class F> void ForEachChild(const Transform& group, F&& visit) {
    for (Transform* child : group.Children()) {
        const GameObject& object = child->GetGameObject();
        if (object.IsBeingDestroyed() || !object.ActiveSelf()) {
            continue;
        }
        auto* rect = object.GetComponent<RectTransform>();
        if (!rect) {
            continue;
        }
        if (const auto* element = object.GetComponent<LayoutElement>();
            element && element->Enabled() && element->IgnoreLayout) {
            continue;
        }
        visit(*child, *rect);
    }
}

// A child's own size on one axis, as its anchors and size delta give it in a parent of `parent`.
float OwnSize(const RectTransform& rect, glm::vec2 parent, int axis) {
    // Arrange pins both anchors to one point, after which SizeDelta alone carries the size:
    // stretched anchors with delta -20 in a parent of 200 give 180, and the next pass reads 180
    // back.
    return (rect.AnchorMax[axis] - rect.AnchorMin[axis]) * parent[axis] + rect.SizeDelta[axis];
}

} // namespace

void VerticalLayoutGroup::ForceRebuild() {
    UILayout::UpdateSubtree(GetTransform());
}

glm::vec2 VerticalLayoutGroup::PreferredSize() const {
    float width = 0.0f;
    float height = 0.0f;
    int count = 0;
    ForEachChild(GetTransform(), [&](const Transform& child, const RectTransform& rect) {
        const glm::vec2 preferred = UILayout::PreferredSizeOf(child.GetGameObject());
        const glm::vec3 scale = child.LocalScale();
        // No parent rectangle is known here, so an uncontrolled child counts with SizeDelta alone,
        // without its anchor span.
        const float w =
            (ControlChildWidth ? preferred.x : rect.SizeDelta.x) * (ChildScaleWidth ? scale.x : 1.0f);
        const float h =
            (ControlChildHeight ? preferred.y : rect.SizeDelta.y) * (ChildScaleHeight ? scale.y : 1.0f);
        width = std::max(width, w);
        height += h;
        ++count;
    });
    if (count > 1) {
        height += Spacing * static_cast<float>(count - 1);
    }
    return {width + Padding.left + Padding.right, height + Padding.top + Padding.bottom};
}

void VerticalLayoutGroup::Arrange(glm::vec2 size) const {
    const float innerWidth = size.x - Padding.left - Padding.right;
    const float innerHeight = size.y - Padding.top - Padding.bottom;
    // The enum runs row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 gives 1.0 (right)
    // and 5 / 3 = 1 gives 0.5 (middle). Reordering the enumerators would break this.
    const int anchor = static_cast<int>(ChildAlignment);
    const float alignX = static_cast<float>(anchor % 3) * 0.5f;
    const float alignY = static_cast<float>(anchor / 3) * 0.5f;

    // Pass 1: the heights the children take, to share out what is left and align the column.
    float used = 0.0f;
    int count = 0;
    const auto heightOf = [&](const Transform& child, const RectTransform& rect) {
        return ControlChildHeight ? UILayout::PreferredSizeOf(child.GetGameObject()).y
                                  : OwnSize(rect, size, 1);
    };
    ForEachChild(GetTransform(), [&](const Transform& child, const RectTransform& rect) {
        used += heightOf(child, rect) * (ChildScaleHeight ? child.LocalScale().y : 1.0f);
        ++count;
    });
    if (count == 0) {
        return;
    }
    used += Spacing * static_cast<float>(count - 1);
    // With inner height 160, spacing 10 and heights 40 and 50, used is 100 and each child gains
    // 30. Setting used to the inner height then leaves alignment nothing to shift.
    float extra = 0.0f;
    if (ControlChildHeight && ChildForceExpandHeight && innerHeight > used) {
        extra = (innerHeight - used) / static_cast<float>(count);
        used = innerHeight;
    }

    // Pass 2: place them from the top.
    float y = Padding.top + (innerHeight - used) * alignY;
    ForEachChild(GetTransform(), [&](const Transform& child, RectTransform& rect) {
        const glm::vec3 scale = child.LocalScale();
        const float sx = ChildScaleWidth ? scale.x : 1.0f;
        const float sy = ChildScaleHeight ? scale.y : 1.0f;
        // Both sizes must be read before the anchors and SizeDelta are overwritten below, since
        // OwnSize depends on them.
        const float h = heightOf(child, rect) + extra;
        float w = OwnSize(rect, size, 0);
        if (ControlChildWidth) {
            w = ChildForceExpandWidth ? innerWidth : UILayout::PreferredSizeOf(child.GetGameObject()).x;
        }
        const float x = Padding.left + (innerWidth - w * sx) * alignX;
        rect.AnchorMin = rect.AnchorMax = glm::vec2(0.0f, 1.0f);
        rect.SizeDelta = {w, h};
        // A child scales about its pivot, so the pivot's distance from the top-left corner is
        // scaled too. y counts downwards here and is negated for the upward axis.
        rect.AnchoredPosition = {x + w * rect.Pivot.x * sx, -(y + h * (1.0f - rect.Pivot.y) * sy)};
        y += h * sy + Spacing;
    });
}

} // namespace engine
