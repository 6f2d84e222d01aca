#pragma once
// CVButton: a button that announces its visual state. Every selection-state change first runs
// the button's normal transition (tint or sprite swap), then raises OnStateTransition with the
// new state, so other components (ButtonTransitionResponse) can restyle more graphics.
#include "engine/events/Event.h"
#include "engine/ui/Button.h"

namespace CVF::UI {

class CVButton : public engine::Button {
public:
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    engine::Event<SelectionState> OnStateTransition;

protected:
    void DoStateTransition(engine::SelectionState state, bool instant) override;
};

} // namespace CVF::UI
