/*
 * Passes a button's state changes on to one image or label. Start finds the target on this same
 * object and subscribes to the button; from then on each transition picks a sprite and a colour
 * for the new state and writes whichever of the two is switched on. Nothing is restyled at Start
 * itself, so the target keeps its scene look until the first transition.
 */
#include "game/ui/ButtonTransitionResponse.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"

#include <stdexcept>
#include <string>

namespace CVF::UI {

void ButtonTransitionResponse::Start() {
    if (m_TargetType == TargetType::Image) {
        _image = GetGameObject().GetComponent<engine::Image>();
    } else if (m_TargetType == TargetType::Text) {
        _textLabel = GetGameObject().GetComponent<engine::Label>();
    }
    if (CVButton* button = m_Button.Get()) {
        // The handler holds an object reference rather than a bare this, so a late event finds it
        // empty instead of calling into a destroyed component.
        engine::ObjectRef<ButtonTransitionResponse> self(this);
        _subscription = button->OnStateTransition.Subscribe([self](CVButton::SelectionState state) {
            if (self) {
                self->OnStateTransition(state);
            }
        });
    }
}

void ButtonTransitionResponse::OnDestroy() {
    _subscription.Disconnect();
}

void ButtonTransitionResponse::OnStateTransition(CVButton::SelectionState selectionState) {
    engine::Graphic* target = nullptr;
    if (m_TargetType == TargetType::Image) {
        target = _image.Get();
    } else if (m_TargetType == TargetType::Text) {
        target = _textLabel.Get();
    }
    if (target == nullptr) {
        return;
    }

    // Normal assigns no sprite, so with m_SpriteSwap on, returning to it replaces the override of
    // the previous state with an empty name.
    std::string sprite;
    glm::vec4 colour{1.0f};
    switch (selectionState) {
    case CVButton::SelectionState::Normal:
        colour = m_ColorBlock.NormalColor;
        break;
    case CVButton::SelectionState::Highlighted:
        sprite = m_SpriteState.HighlightedSprite;
        colour = m_ColorBlock.HighlightedColor;
        break;
    case CVButton::SelectionState::Pressed:
        sprite = m_SpriteState.PressedSprite;
        colour = m_ColorBlock.PressedColor;
        break;
    case CVButton::SelectionState::Selected:
        sprite = m_SpriteState.SelectedSprite;
        colour = m_ColorBlock.SelectedColor;
        break;
    case CVButton::SelectionState::Disabled:
        sprite = m_SpriteState.DisabledSprite;
        colour = m_ColorBlock.DisabledColor;
        break;
    default:
        // Thrown before anything is written, so the target keeps its look.
        throw std::out_of_range("selectionState");
    }

    // Sprites exist on images only; a label target ignores the swap.
    if (m_SpriteSwap && _image && m_TargetType == TargetType::Image) {
        _image->OverrideSprite = sprite;
    }
    if (m_ColorTint) {
        target->Color = colour;
    }
}

} // namespace CVF::UI
