#pragma once
// Builders for the UI tests: an engine with a screen size that is put back afterwards, a root
// canvas, and elements placed by their RectTransform values.
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/UI.h"
#include "tests/engine/ScreenSize.h"

#include <string>

namespace uitest {

using ScreenSize = test::ScreenSize;

inline engine::Canvas& MakeCanvas(const std::string& name, int sortOrder = 0) {
    engine::GameObject& object = engine::CreateUIObject(name);
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.SortOrder = sortOrder;
    return canvas;
}

struct Placement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

inline engine::RectTransform& MakeElement(const std::string& name, engine::Transform& parent,
                                          const Placement& p) {
    engine::GameObject& object = engine::CreateUIObject(name, &parent);
    auto* rect = object.GetComponent<engine::RectTransform>();
    rect->AnchorMin = p.anchorMin;
    rect->AnchorMax = p.anchorMax;
    rect->Pivot = p.pivot;
    rect->AnchoredPosition = p.position;
    rect->SizeDelta = p.size;
    return *rect;
}

// An element with an image that takes touches, centred at `position` from the parent's centre.
inline engine::Image& MakeImage(const std::string& name, engine::Transform& parent, glm::vec2 size,
                                glm::vec2 position = glm::vec2(0.0f)) {
    engine::RectTransform& rect = MakeElement(name, parent, {.position = position, .size = size});
    return rect.GetGameObject().AddComponent<engine::Image>();
}

} // namespace uitest
