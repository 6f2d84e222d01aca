/*
 * Routes pointer clicks and clicks from code through one interactability check.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (IsInteractable()) {
        OnClick.Raise();
    }
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

} // namespace engine
