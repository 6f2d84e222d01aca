#pragma once
// UIBuild: how the level scene builds its UI — elements placed by their rectangle under the
// 1080 x 1920 portrait reference, texts that never catch a finger, buttons that squeeze, and
// panels whose fields are set before their creation step runs.
#include "app/GameSettings.h"
#include "app/content/UiArt.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "game/ui/ButtonClickPop.h"

#include <functional>
#include <string>

namespace harvest {

using engine::GameObject;
using engine::Transform;

// The interface's colours: dark see-through backings that read on the green field, a warm
// yellow for the buttons that move the game on, white text (dark on yellow).
inline const glm::vec4 PANEL_COLOR{0.06f, 0.16f, 0.10f, 0.62f};
inline const glm::vec4 TRACK_COLOR{0.0f, 0.0f, 0.0f, 0.35f};
inline const glm::vec4 BUTTON_COLOR{1.0f, 0.78f, 0.16f, 1.0f};
inline const glm::vec4 BUTTON_TEXT_COLOR{0.36f, 0.20f, 0.04f, 1.0f};
inline const glm::vec4 WATER_COLOR{0.25f, 0.6f, 1.0f, 1.0f};
inline const glm::vec4 CARD_COLOR{1.0f, 1.0f, 1.0f, 0.96f};
inline const glm::vec4 DARK_TEXT_COLOR{0.16f, 0.20f, 0.24f, 1.0f};

inline engine::RectTransform& Place(GameObject& object, const UIRect& rect) {
    auto* transform = object.GetComponent<engine::RectTransform>();
    transform->AnchorMin = rect.anchorMin;
    transform->AnchorMax = rect.anchorMax;
    transform->Pivot = rect.pivot;
    transform->AnchoredPosition = rect.position;
    transform->SizeDelta = rect.size;
    return *transform;
}

inline UIRect Stretched() {
    UIRect rect;
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.size = {0.0f, 0.0f};
    return rect;
}

inline UIRect Centered(glm::vec2 size, glm::vec2 position = {0.0f, 0.0f}) {
    UIRect rect;
    rect.size = size;
    rect.position = position;
    return rect;
}

inline engine::Image& MakeImage(const std::string& name, Transform& parent, const UIRect& rect,
                                glm::vec4 color, bool takesTouches, const std::string& sprite = {}) {
    GameObject& object = engine::CreateUIObject(name, &parent);
    Place(object, rect);
    auto& image = object.AddComponent<engine::Image>();
    image.Color = color;
    image.RaycastTarget = takesTouches;
    image.Sprite = sprite;
    return image;
}

// An icon: a sprite that keeps its proportions inside its rectangle and never takes a touch.
inline engine::Image& MakeIcon(const std::string& name, Transform& parent, const UIRect& rect,
                               const std::string& sprite, glm::vec4 color = glm::vec4(1.0f)) {
    engine::Image& image = MakeImage(name, parent, rect, color, false, sprite);
    image.PreserveAspect = true;
    return image;
}

// A rectangle inside its parent, `inset` canvas units from every edge (negative: outside).
inline UIRect Inset(float inset) {
    UIRect rect;
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.size = {-2.0f * inset, -2.0f * inset};
    return rect;
}

// A rectangle of `size` anchored at `anchor` of its parent (pivot there too), moved by `offset`.
inline UIRect At(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {0.0f, 0.0f}) {
    UIRect rect;
    rect.anchorMin = rect.anchorMax = anchor;
    rect.pivot = {0.5f, 0.5f};
    rect.position = offset;
    rect.size = size;
    return rect;
}

inline engine::Label& MakeLabel(const std::string& name, Transform& parent, const UIRect& rect,
                                float fontSize, const std::string& text, glm::vec4 color = glm::vec4(1.0f)) {
    GameObject& object = engine::CreateUIObject(name, &parent);
    Place(object, rect);
    auto& label = object.AddComponent<engine::Label>();
    label.FontSize = fontSize;
    label.RaycastTarget = false; // texts never catch a finger meant for the field
    label.Color = color;
    label.SetText(text);
    return label;
}

// A button that squeezes while pressed, drawn with `sprite` (the rounded button by default).
inline engine::Button& MakeButton(const std::string& name, Transform& parent, const UIRect& rect,
                                  glm::vec4 color, const std::string& sprite = content::sprites::BUTTON) {
    engine::Image& image = MakeImage(name, parent, rect, color, true, sprite);
    GameObject& object = image.GetGameObject();
    auto& button = object.AddComponent<engine::Button>();
    auto& pop = object.AddComponent<CVF::UI::ButtonClickPop>();
    pop.m_RootRect = object.GetComponent<engine::RectTransform>();
    pop.m_Button = &button;
    return button;
}

// A panel as the HUD holds it: the panel component on an object of its own, its content under a
// child "Canvas" (a root canvas of the whole screen with the content's canvas group), so that
// switching the content off never switches the panel component off. `configure` fills the
// content and sets the panel's fields before its creation step runs.
template <class T>
T& MakePanel(const std::string& name, const PanelSettings& settings, int sortOrder,
             const std::function<void(T&, Transform& content)>& configure) {
    GameObject& root = engine::CreateUIObject(name);
    root.SetActive(false);
    GameObject& canvasObject = engine::CreateUIObject("Canvas", &root.GetTransform());
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.SortOrder = sortOrder;
    // The whole portrait layout fits any screen: a landscape window gets more width, not a
    // cropped height, so the edge-anchored HUD never overlaps itself.
    canvasObject.AddComponent<engine::CanvasScaler>().Expand = true;
    auto& group = canvasObject.AddComponent<engine::CanvasGroup>();
    engine::CanvasGroup* modal = nullptr;
    if (settings.hasModal) {
        // The backdrop under the content: it dims the game and takes every touch.
        GameObject& backdrop = engine::CreateUIObject("Modal", &canvasObject.GetTransform());
        backdrop.GetComponent<engine::RectTransform>()->Stretch();
        backdrop.AddComponent<engine::Image>().Color = {0.0f, 0.0f, 0.0f, 0.6f};
        modal = &backdrop.AddComponent<engine::CanvasGroup>();
    }
    GameObject& content = engine::CreateUIObject("Content", &canvasObject.GetTransform());
    Place(content, settings.rect);
    T& panel = root.AddComponent<T>();
    panel.m_Canvas = &canvas;
    panel.m_Panel = &group;
    panel.m_AnimateInDuration = settings.animateIn;
    panel.m_AnimateOutDuration = settings.animateOut;
    panel.m_ShowDelay = settings.showDelay;
    panel.m_UsePopAnimation = settings.usePop;
    panel.m_PopRect = content.GetComponent<engine::RectTransform>();
    panel.m_HasModal = modal != nullptr;
    panel.m_ModalCanvasGroup = modal;
    if (configure) {
        configure(panel, content.GetTransform());
    }
    root.SetActive(true);
    return panel;
}

// The same with the content hidden until the panel itself shows it: for screens whose creation
// step keeps the visibility the scene gives them (closed).
template <class T>
T& MakeClosedPanel(const std::string& name, const PanelSettings& settings, int sortOrder,
                   const std::function<void(T&, Transform& content)>& configure) {
    T& panel = MakePanel<T>(name, settings, sortOrder, configure);
    panel.m_Canvas->GetGameObject().SetActive(false);
    return panel;
}

} // namespace harvest
