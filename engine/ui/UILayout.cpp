#include "engine/ui/UILayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <array>
#include <cmath>

// Sections: placement of one node | the root canvas | walks | preferred sizes

namespace engine {
namespace {

// The RectTransform values of a node; objects without one inside a canvas stretch over their
// parent.
struct Placement {
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{1.0f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{0.0f};
};

// A node's rectangle once placed: its size and pivot, what its children are placed in.
struct Frame {
    glm::vec2 size{0.0f};
    glm::vec2 pivot{0.0f};
};

void SetLocalXY(Transform& t, glm::vec2 xy) {
    const glm::vec3 local = t.LocalPosition();
    if (local.x != xy.x || local.y != xy.y) {
        t.SetLocalPosition({xy.x, xy.y, local.z});
    }
}

// ---------------------------------------------------------------------------- placement of one node

// Places `t` in its parent's frame and returns its own. A node outside any canvas without a
// RectTransform is not a UI element: it is left where it is and counts as an empty rectangle at
// its origin.
Frame PlaceNode(const Transform& t, const Frame& parent, bool inCanvas) {
    const GameObject& object = t.GetGameObject();
    Placement p;
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        p = {rect->AnchorMin, rect->AnchorMax, rect->Pivot, rect->AnchoredPosition, rect->SizeDelta};
    } else if (!inCanvas) {
        return {};
    }
    const glm::vec2 span = p.anchorMax - p.anchorMin;
    const glm::vec2 size = span * parent.size + p.sizeDelta;
    const glm::vec2 pivotPosition =
        -parent.pivot * parent.size + (p.anchorMin + span * p.pivot) * parent.size + p.anchoredPosition;
    SetLocalXY(object.GetTransform(), pivotPosition);
    return {size, p.pivot};
}

void ArrangeIfGroup(const GameObject& object, glm::vec2 size) {
    if (const auto* group = object.GetComponent<VerticalLayoutGroup>(); group && group->Enabled()) {
        group->Arrange(size);
    }
}

// ---------------------------------------------------------------------------- the root canvas

// Puts a root canvas at the centre of the screen with its scale factor and drives its
// RectTransform to match, so reads of it agree with the placement.
Frame PlaceRoot(const Canvas& canvas) {
    const float scale = canvas.ScaleFactor();
    const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    const glm::vec2 size = screen / scale;
    Transform& t = canvas.GetTransform();
    const glm::vec3 centre(screen * 0.5f, 0.0f);
    if (t.Position() != centre) {
        t.SetPosition(centre);
    }
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    if (t.Rotation() != identity) {
        t.SetRotation(identity);
    }
    glm::vec3 localScale(scale, scale, 1.0f);
    if (const Transform* parent = t.Parent()) {
        const glm::vec3 above = parent->LossyScale();
        for (int i = 0; i < 3; ++i) {
            localScale[i] = std::abs(above[i]) > 1e-12f ? localScale[i] / above[i] : localScale[i];
        }
    }
    if (t.LocalScale() != localScale) {
        t.SetLocalScale(localScale);
    }
    if (auto* rect = canvas.GetComponent<RectTransform>()) {
        rect->AnchorMin = rect->AnchorMax = rect->Pivot = glm::vec2(0.5f);
        rect->AnchoredPosition = glm::vec2(0.0f);
        rect->SizeDelta = size;
    }
    return {size, glm::vec2(0.5f)};
}

// ---------------------------------------------------------------------------- walks

struct Collector {
    std::vector<GraphicEntry>* out = nullptr;
    Canvas* root = nullptr;
    int* depth = nullptr;
};

void CollectOn(const GameObject& object, const Frame& frame, int sortOrder, const CanvasGroup::Effect& effect,
               Collector& c) {
    for (const auto& component : object.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (!graphic || graphic->IsBeingDestroyed() || !graphic->Enabled()) {
            continue;
        }
        GraphicEntry entry;
        entry.graphic = graphic;
        entry.rootCanvas = c.root;
        entry.sortOrder = sortOrder;
        entry.depth = (*c.depth)++;
        entry.localRect = {-frame.pivot.x * frame.size.x, -frame.pivot.y * frame.size.y, frame.size.x,
                           frame.size.y};
        entry.alpha = effect.alpha;
        entry.blocksRaycasts = effect.blocksRaycasts;
        c.out->push_back(entry);
    }
}

// Lays out the children of `t` (whose frame is `frame`) and their subtrees. With `visibleOnly`,
// inactive objects and disabled nested canvases are skipped; a collector gathers graphics.
void LayoutBelow(const Transform& t, const Frame& frame, bool inCanvas, bool visibleOnly, int sortOrder,
                 CanvasGroup::Effect effect, Collector* collect) {
    ArrangeIfGroup(t.GetGameObject(), frame.size);
    const auto& children = t.Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Transform& child = *children[i];
        const GameObject& object = child.GetGameObject();
        if (object.IsBeingDestroyed()) {
            continue;
        }
        int childOrder = sortOrder;
        if (visibleOnly) {
            if (!object.ActiveInHierarchy()) {
                continue;
            }
            if (const auto* nested = object.GetComponent<Canvas>()) {
                if (!nested->Enabled()) {
                    continue;
                }
                if (nested->OverrideSorting) {
                    childOrder = nested->SortOrder;
                }
            }
        }
        const Frame childFrame = PlaceNode(child, frame, inCanvas);
        CanvasGroup::Effect childEffect = effect;
        if (collect) {
            CanvasGroup::Combine(object, childEffect);
            CollectOn(object, childFrame, childOrder, childEffect, *collect);
        }
        LayoutBelow(child, childFrame, inCanvas, visibleOnly, childOrder, childEffect, collect);
    }
}

Frame RootFrame(const Transform& t, bool& inCanvas, const Transform*& top) {
    // The chain is walked from the top; find the topmost canvas (or the topmost object).
    const Transform* topCanvas = nullptr;
    const Transform* topmost = &t;
    for (const Transform* at = &t; at; at = at->Parent()) {
        if (at->GetGameObject().GetComponent<Canvas>()) {
            topCanvas = at;
        }
        topmost = at;
    }
    if (topCanvas) {
        inCanvas = true;
        top = topCanvas;
        return PlaceRoot(*topCanvas->GetGameObject().GetComponent<Canvas>());
    }
    inCanvas = false;
    top = topmost;
    return PlaceNode(*topmost, Frame{}, false);
}

} // namespace

void UILayout::UpdateCanvas(Canvas& root) {
    const Frame frame = PlaceRoot(root);
    LayoutBelow(root.GetTransform(), frame, true, true, root.SortOrder, {}, nullptr);
}

void UILayout::UpdateCanvas(Canvas& root, std::vector<GraphicEntry>& out, int& depth) {
    const Frame frame = PlaceRoot(root);
    CanvasGroup::Effect effect;
    const GameObject& object = root.GetGameObject();
    if (const Transform* parent = root.GetTransform().Parent()) {
        effect = CanvasGroup::EffectOn(parent->GetGameObject());
    }
    CanvasGroup::Combine(object, effect);
    Collector collect{&out, &root, &depth};
    CollectOn(object, frame, root.SortOrder, effect, collect);
    LayoutBelow(root.GetTransform(), frame, true, true, root.SortOrder, effect, &collect);
}

glm::vec2 UILayout::PlaceChain(const Transform& object) {
    // The chain from the element up to its root, at most MAX_DEPTH long; anything deeper is
    // placed from the MAX_DEPTH-th ancestor as if that were the top.
    constexpr std::size_t MAX_DEPTH = 64;
    std::array<const Transform*, MAX_DEPTH> chain{};
    std::size_t count = 0;
    const Transform* top = nullptr;
    bool inCanvas = false;
    Frame frame = RootFrame(object, inCanvas, top);
    for (const Transform* at = &object; at && at != top && count < MAX_DEPTH; at = at->Parent()) {
        chain[count++] = at;
    }
    for (std::size_t k = count; k-- > 0;) {
        const Transform* parent = chain[k]->Parent();
        ArrangeIfGroup(parent->GetGameObject(), frame.size);
        frame = PlaceNode(*chain[k], frame, inCanvas);
    }
    return frame.size;
}

void UILayout::UpdateSubtree(const Transform& object) {
    const glm::vec2 size = PlaceChain(object);
    bool inCanvas = Canvas::RootOf(object.GetGameObject()) != nullptr;
    glm::vec2 pivot(0.5f);
    if (const auto* rect = object.GetGameObject().GetComponent<RectTransform>()) {
        pivot = rect->Pivot;
    } else if (!inCanvas) {
        pivot = glm::vec2(0.0f);
    }
    LayoutBelow(object, Frame{size, pivot}, inCanvas, false, 0, {}, nullptr);
}

// ---------------------------------------------------------------------------- preferred sizes

glm::vec2 UILayout::PreferredSizeOf(const GameObject& object) {
    glm::vec2 size(0.0f);
    if (const auto* group = object.GetComponent<VerticalLayoutGroup>(); group && group->Enabled()) {
        size = group->PreferredSize();
    } else if (const auto* label = object.GetComponent<Label>(); label && label->Enabled()) {
        size = label->PreferredSize();
    }
    if (const auto* element = object.GetComponent<LayoutElement>(); element && element->Enabled()) {
        if (element->PreferredWidth >= 0.0f) {
            size.x = element->PreferredWidth;
        }
        if (element->PreferredHeight >= 0.0f) {
            size.y = element->PreferredHeight;
        }
    }
    return size;
}

} // namespace engine
