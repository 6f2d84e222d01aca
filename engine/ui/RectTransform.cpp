/*
 * Turns an element's anchor, pivot and size fields into rectangles and points, and writes those
 * fields back from corner offsets. The queries first run UILayout::PlaceChain, which refreshes the
 * pivot positions held in the Transforms, and only then read a matrix. Screen results are the
 * local rectangle put through that matrix.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/detail/ScreenMapping.h"

#include <algorithm>

namespace engine {

// The upper-right offset is read before SizeDelta changes, because OffsetMax is computed from
// SizeDelta, and it then stays fixed. With pivot 0.5, size 100 and position 0, an offset of -30
// gives size 80 and position -30 + 40 = 10, so OffsetMax is still 50.
void RectTransform::SetOffsetMin(glm::vec2 offset) {
    const glm::vec2 max = OffsetMax();
    SizeDelta = max - offset;
    AnchoredPosition = offset + SizeDelta * Pivot;
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    const glm::vec2 min = OffsetMin();
    SizeDelta = offset - min;
    AnchoredPosition = min + SizeDelta * Pivot;
}

void RectTransform::Stretch() {
    AnchorMin = glm::vec2(0.0f);
    AnchorMax = glm::vec2(1.0f);
    SizeDelta = glm::vec2(0.0f);
    AnchoredPosition = glm::vec2(0.0f);
}

Rect RectTransform::LocalRect() const {
    const glm::vec2 size = UILayout::PlaceChain(GetTransform());
    return {-Pivot.x * size.x, -Pivot.y * size.y, size.x, size.y};
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
    // Comes before the matrix is fetched, since LocalRect runs the layout that the matrix depends
    // on.
    const Rect local = LocalRect();
    const glm::mat4& m = GetTransform().LocalToWorldMatrix();
    const glm::vec2 corners[4] = {
        local.Min(), {local.x, local.y + local.height}, local.Max(), {local.x + local.width, local.y}};
    std::array<glm::vec2, 4> out{};
    for (int i = 0; i < 4; ++i) {
        out[i] = glm::vec2(m * glm::vec4(corners[i], 0.0f, 1.0f));
    }
    return out;
}

Rect RectTransform::ScreenRect() const {
    const auto corners = ScreenCorners();
    glm::vec2 lo = corners[0];
    glm::vec2 hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<glm::vec2> RectTransform::ScreenToLocalPoint(glm::vec2 screen) const {
    UILayout::PlaceChain(GetTransform());
    return detail::ScreenToLocal(GetTransform(), screen);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    const Rect local = LocalRect();
    const auto point = detail::ScreenToLocal(GetTransform(), screen);
    return point && detail::Contains(local, *point);
}

GameObject& CreateUIObject(std::string name, Transform* parent) {
    GameObject& object = GameObject::Create(std::move(name), parent);
    object.AddComponent<RectTransform>();
    return object;
}

} // namespace engine
