#pragma once
// Button: a Selectable that raises OnClick when clicked (pressed and released over it) while
// interactable. Click() performs the same click from code.
#include "engine/events/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> OnClick;
    // Raises OnClick if the button is interactable (IsInteractable: its flag, an active object,
    // every canvas group above), exactly as a touch would.
    void Click();

    void OnPointerClick(const PointerEventData& data) override;
};

} // namespace engine
