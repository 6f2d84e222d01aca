#pragma once
// RectTransform: where a UI element sits inside its parent's rectangle.
//
// The element's rectangle follows from five values, in units of its canvas (pixels of the
// 1080 x 1920 portrait reference resolution, see CanvasScaler.h):
//   size           = (AnchorMax - AnchorMin) * parent size + SizeDelta
//   pivot position = parent's lower-left corner + lerp(AnchorMin, AnchorMax, Pivot) * parent size
//                    + AnchoredPosition
// The pivot is the element's origin: its local rectangle is (-Pivot * size, size). Scale and z
// rotation come from the object's Transform (pop animations scale it, spinners rotate it), and
// apply about the pivot.
//
// The layout pass (UILayout.h) owns the x and y of a UI object's Transform local position: it
// writes the pivot position there, so Transform::Position() of any UI element is its pivot in
// screen pixels. Move UI elements through AnchoredPosition, never through the Transform.
//
// The geometry queries below lay out this element and its ancestors first, so they are exact
// right after fields changed, without waiting for a frame.
//
// RectTransform DOES NOT lay out its children by itself (VerticalLayoutGroup does) and does not
// clip them.
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <string>

namespace engine {

class RectTransform final : public Component {
public:
    glm::vec2 AnchorMin{0.5f};
    glm::vec2 AnchorMax{0.5f};
    glm::vec2 Pivot{0.5f};
    glm::vec2 AnchoredPosition{0.0f};
    glm::vec2 SizeDelta{100.0f};

    // Offsets of the lower-left and upper-right corners from their anchors.
    glm::vec2 OffsetMin() const { return AnchoredPosition - SizeDelta * Pivot; }
    glm::vec2 OffsetMax() const { return AnchoredPosition + SizeDelta * (glm::vec2(1.0f) - Pivot); }
    void SetOffsetMin(glm::vec2 offset);
    void SetOffsetMax(glm::vec2 offset);
    // Anchors at the parent's corners and no offsets: the element fills its parent.
    void Stretch();

    // --- geometry (canvas units unless named screen)
    // The rectangle in the element's own units, its pivot at the origin.
    Rect LocalRect() const;
    glm::vec2 Size() const { return LocalRect().Size(); }
    // The corners on screen, in pixels: lower-left, upper-left, upper-right, lower-right.
    std::array<glm::vec2, 4> ScreenCorners() const;
    // The screen-pixel bounds of the corners (the rectangle itself when it is not rotated).
    Rect ScreenRect() const;
    // Whether a screen point lies on the (scaled, rotated) rectangle. A rectangle scaled to
    // nothing contains no point.
    bool ContainsScreenPoint(glm::vec2 screen) const;
    // A screen point in the element's own units (pivot at the origin); nullopt when the element
    // is scaled to nothing.
    std::optional<glm::vec2> ScreenToLocalPoint(glm::vec2 screen) const;
};

// Makes a UI object: a game object with a RectTransform, under `parent` if given.
GameObject& CreateUIObject(std::string name, Transform* parent = nullptr);

} // namespace engine
