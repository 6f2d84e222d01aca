#pragma once
// The interface's building blocks, as data: canvases, canvas groups, rectangle placement,
// images, text labels and buttons. Layout, hit testing and drawing read these; they live with
// the UI and render back ends.
//
// Every UI object has a RectTransform beside its Transform: its placement inside the parent
// rectangle (anchors, pivot, anchored position, size delta), in pixels of the 1080 x 1920
// portrait reference resolution.
#include "engine/core/GameObject.h"
#include "engine/events/Event.h"
#include "engine/render/Material.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine {

class Canvas : public Component {
public:
    int SortOrder = 0; // higher draws on top
};

class CanvasGroup : public Component {
public:
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
};

class RectTransform : public Component {
public:
    glm::vec2 AnchorMin{0.5f};
    glm::vec2 AnchorMax{0.5f};
    glm::vec2 Pivot{0.5f};
    glm::vec2 AnchoredPosition{0.0f};
    glm::vec2 SizeDelta{100.0f};
};

// A picture: a sprite (by name), a tint and a material (the default UI one unless set).
class Image : public Component {
public:
    std::string Sprite;
    glm::vec4 Color{1.0f};
    bool RaycastTarget = true;
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

private:
    std::shared_ptr<Material> _material = Material::Create("UI Default", "UI");
};

// A text label. The text may carry inline rich-text tags; the label keeps it as written.
class Label : public Component {
public:
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    glm::vec4 Color{1.0f};
    float FontSize = 36.0f;

private:
    std::string _text;
};

// A button: OnClick is raised when it is clicked while interactable.
class Button : public Component {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    Event<> OnClick;
    // Performs a click as the event system does after a press and release over the button.
    void Click();

private:
    bool _interactable = true;
};

// Makes a UI object: a game object with a RectTransform, under `parent` if given.
GameObject& CreateUIObject(std::string name, Transform* parent = nullptr);

} // namespace engine
