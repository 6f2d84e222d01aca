#pragma once
// Selectable: the base of UI controls that react to touch, with the five selection states.
//
// The state, re-evaluated whenever something it depends on changes (and once per frame, to
// notice canvas groups that were switched):
//   Disabled     not interactable (its own flag, a canvas group above, or the component off)
//   Pressed      a pointer went down on it and is still over it
//   Selected     it took the last press (the event system's selected object)
//   Highlighted  a pointer is over it
//   Normal       otherwise
// in that order of precedence. A touch leaves the control when lifted, so after a tap a button
// shows Selected until something else is pressed.
//
// On every change DoStateTransition runs: the base applies the transition (a colour tint of the
// target graphic's TransitionColor, or a sprite swap through its OverrideSprite), then raises
// OnSelectionStateChanged. Subclasses override DoStateTransition to add their own response;
// they call the base first. Colour changes apply at once (the fade duration is kept for back
// ends that animate it).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Event.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/PointerEvents.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

enum class SelectableTransition { None, ColorTint, SpriteSwap };

struct ColorBlock {
    glm::vec4 NormalColor{1.0f};
    glm::vec4 HighlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 SelectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float ColorMultiplier = 1.0f;
    float FadeDuration = 0.1f; // seconds
    glm::vec4 ColorOf(SelectionState state) const;
};

struct SpriteState {
    std::string HighlightedSprite;
    std::string PressedSprite;
    std::string SelectedSprite;
    std::string DisabledSprite;
    const std::string& SpriteOf(SelectionState state) const; // empty for Normal
};

class Selectable : public Component,
                   public IPointerPressHandler,
                   public IPointerReleaseHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    SelectableTransition Transition = SelectableTransition::ColorTint;
    ObjectRef<Graphic> TargetGraphic; // empty: the image on this object
    ColorBlock Colors;
    SpriteState Sprites;

    Event<SelectionState> OnSelectionStateChanged;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Its own flag, the component on an active object, and every canvas group above allowing it.
    bool IsInteractable() const;
    SelectionState CurrentSelectionState() const { return _state; }
    bool IsPointerInside() const { return _pointerInside; }
    bool IsPointerDown() const { return _pointerDown; }
    bool IsSelected() const { return _selected; }

    // Called by the event system when selection moves.
    void OnSelect();
    void OnDeselect();

    void OnPointerPress(const PointerEventData& data) override;
    void OnPointerRelease(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    // Runs on every state change; see the top of this file.
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateState(bool instant = false);

private:
    SelectionState ComputeState() const;
    Graphic* Target() const;

    SelectionState _state = SelectionState::Normal;
    bool _interactable = true;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _selected = false;
    bool _stateShown = false; // a transition has run since the last enable
};

} // namespace engine
