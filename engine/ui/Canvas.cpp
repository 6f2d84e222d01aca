#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UILayout.h"

#include <algorithm>

namespace engine {
namespace {

// Enabled canvases on active objects, in the order they were enabled. Main thread only.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void Forget(Canvas* canvas) {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), canvas), all.end());
}

} // namespace

float Canvas::ScaleFactor() const {
    if (const auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->Enabled()) {
        return scaler->ScaleFactor();
    }
    return CanvasScaler::ScaleFor(CanvasScaler::REFERENCE_RESOLUTION, 0.0f);
}

glm::vec2 Canvas::CanvasSize() const {
    return glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) /
           ScaleFactor();
}

bool Canvas::IsRootCanvas() const {
    return RootOf(GetGameObject()) == this;
}

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* root = nullptr;
    for (const Transform* at = &object.GetTransform(); at; at = at->Parent()) {
        if (auto* canvas = at->GetGameObject().GetComponent<Canvas>()) {
            root = canvas;
        }
    }
    return root;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* canvas : Registry()) {
        if (canvas->IsRootCanvas()) {
            UILayout::UpdateCanvas(*canvas);
        }
    }
}

void Canvas::CollectGraphics(std::vector<GraphicEntry>& out) {
    out.clear();
    // Root canvases in sort order, equal orders in enabling order. The scratch list keeps its
    // capacity, so a steady frame allocates nothing.
    static std::vector<std::pair<Canvas*, std::size_t>> roots;
    roots.clear();
    const auto& all = Registry();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i]->IsRootCanvas()) {
            roots.emplace_back(all[i], i);
        }
    }
    std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
        return a.first->SortOrder != b.first->SortOrder ? a.first->SortOrder < b.first->SortOrder
                                                        : a.second < b.second;
    });
    int depth = 0;
    for (const auto& [canvas, index] : roots) {
        UILayout::UpdateCanvas(*canvas, out, depth);
    }
    // Nested canvases that override sorting move their content into their own order; within
    // an order, drawing order is the walk's. Keys are unique, so the sort is deterministic.
    std::sort(out.begin(), out.end(), [](const GraphicEntry& a, const GraphicEntry& b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.depth < b.depth;
    });
}

const std::vector<Canvas*>& Canvas::EnabledCanvases() {
    return Registry();
}

void Canvas::OnEnable() {
    Forget(this);
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    Forget(this);
}
void Canvas::OnDestroy() {
    Forget(this);
}

void Canvas::LateUpdate() {
    if (IsRootCanvas()) {
        UILayout::UpdateCanvas(*this);
    }
}

} // namespace engine
