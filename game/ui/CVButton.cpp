/*
 * Relays the engine's state changes as an event; the cast needs both enums to number their states
 * alike.
 */
#include "game/ui/CVButton.h"

namespace CVF::UI {

void CVButton::DoStateTransition(engine::SelectionState state, bool instant) {
    engine::Button::DoStateTransition(state, instant);
    OnStateTransition.Raise(static_cast<SelectionState>(state));
}

} // namespace CVF::UI
