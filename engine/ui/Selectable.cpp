/*
 * Keeps pointer, selection and interactable flags, and derives one visual state from them.
 * Handlers only change a flag and call EvaluateState, which compares the computed state with the
 * one last shown and runs DoStateTransition when they differ. That call recolours or swaps the
 * target graphic and then raises the event. Enabling forces a transition even if the state is the
 * same, and disabling clears the flags and restores the normal look.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

glm::vec4 ColorBlock::ColorOf(SelectionState state) const {
    glm::vec4 color = NormalColor;
    switch (state) {
    case SelectionState::Normal:
        break;
    case SelectionState::Highlighted:
        color = HighlightedColor;
        break;
    case SelectionState::Pressed:
        color = PressedColor;
        break;
    case SelectionState::Selected:
        color = SelectedColor;
        break;
    case SelectionState::Disabled:
        color = DisabledColor;
        break;
    }
    // The multiplier scales alpha along with the colour: the default disabled alpha of 0.5 becomes
    // 1 with a multiplier of 2. Nothing is clamped here.
    return color * ColorMultiplier;
}

const std::string& SpriteState::SpriteOf(SelectionState state) const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string none;
    switch (state) {
    case SelectionState::Highlighted:
        return HighlightedSprite;
    case SelectionState::Pressed:
        return PressedSprite;
    case SelectionState::Selected:
        return SelectedSprite;
    case SelectionState::Disabled:
        return DisabledSprite;
    case SelectionState::Normal:
        break;
    }
    return none;
}

void Selectable::SetInteractable(bool interactable) {
    if (_interactable != interactable) {
        _interactable = interactable;
        EvaluateState();
    }
}

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

SelectionState Selectable::ComputeState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    // Both flags are needed: dragging off the control ends Pressed while the pointer is still
    // down, and dragging back restores it.
    if (_pointerDown && _pointerInside) {
        return SelectionState::Pressed;
    }
    // Tested before the pointer-over case, so a selected control does not change its look when a
    // pointer moves onto it.
    if (_selected) {
        return SelectionState::Selected;
    }
    if (_pointerInside) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

void Selectable::EvaluateState(bool instant) {
    const SelectionState state = ComputeState();
    if (_stateShown && state == _state) {
        return;
    }
    // Stored before the transition runs, so listeners that read CurrentSelectionState see the new
    // state, and a nested EvaluateState for the same state returns at once.
    _state = state;
    _stateShown = true;
    DoStateTransition(state, instant);
}

Graphic* Selectable::Target() const {
    if (Graphic* target = TargetGraphic.Get()) {
        return target;
    }
    return GetComponent<Image>();
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    (void)instant; // colours apply at once; see the top of Selectable.h
    if (Graphic* target = Target()) {
        if (Transition == SelectableTransition::ColorTint) {
            target->TransitionColor = Colors.ColorOf(state);
        } else if (Transition == SelectableTransition::SpriteSwap) {
            // Swapping needs an Image; with another kind of Graphic the look stays as it is. The
            // event below is raised even when there is no target at all.
            if (auto* image = dynamic_cast<Image*>(target)) {
                image->OverrideSprite = Sprites.SpriteOf(state);
            }
        }
    }
    OnSelectionStateChanged.Raise(state);
}

void Selectable::OnSelect() {
    _selected = true;
    EvaluateState();
}

void Selectable::OnDeselect() {
    _selected = false;
    EvaluateState();
}

void Selectable::OnPointerPress(const PointerEventData&) {
    _pointerDown = true;
    _pointerInside = true; // a press is always over the control
    EvaluateState();
}

void Selectable::OnPointerRelease(const PointerEventData&) {
    _pointerDown = false;
    EvaluateState();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    _pointerInside = true;
    EvaluateState();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    _pointerInside = false;
    EvaluateState();
}

void Selectable::OnEnable() {
    // Forgets the last transition, so the look is applied again even when the computed state
    // equals _state.
    _stateShown = false;
    EvaluateState(true);
}

void Selectable::OnDisable() {
    _pointerDown = false;
    _pointerInside = false;
    // Gives up the selection only if the event system still names this object, so a selection that
    // has moved elsewhere is left alone.
    if (EventSystem* events = EventSystem::Current();
        events && _selected && events->SelectedObject() == &GetGameObject()) {
        events->SetSelectedObject(nullptr);
    }
    _selected = false;
    _state = SelectionState::Normal;
    if (IsBeingDestroyed() || GetGameObject().IsBeingDestroyed()) {
        return; // nobody will see it again; listeners may already be gone
    }
    // Back to the plain look while off, so it shows Normal (or Disabled) when it comes back.
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::Update() {
    // Costs little when nothing changed, as an equal state returns before any transition.
    EvaluateState();
}

} // namespace engine
