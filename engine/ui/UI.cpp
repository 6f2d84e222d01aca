/*
 * Raises a button's click event only while it is interactable and active, and creates objects
 * carrying a RectTransform.
 */
#include "engine/ui/UI.h"

namespace engine {

void Button::Click() {
    if (_interactable && IsActiveAndEnabled()) {
        OnClick.Raise();
    }
}

GameObject& CreateUIObject(std::string name, Transform* parent) {
    GameObject& object = GameObject::Create(std::move(name), parent);
    object.AddComponent<RectTransform>();
    return object;
}

} // namespace engine
