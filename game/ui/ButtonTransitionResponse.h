#pragma once
// ButtonTransitionResponse: restyles one more graphic (an image or a label on this object)
// whenever a CVButton changes state: a sprite swap through the image's override sprite (images
// only) and/or an instant colour tint. A missing target graphic ignores every transition.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Event.h"
#include "engine/ui/Fwd.h"
#include "game/ui/CVButton.h"

namespace CVF::UI {

class ButtonTransitionResponse : public engine::Component {
public:
    enum class TargetType { Image = 0, Text = 1 };

    engine::ObjectRef<CVButton> m_Button;
    TargetType m_TargetType = TargetType::Image;
    bool m_SpriteSwap = false;
    engine::SpriteState m_SpriteState;
    bool m_ColorTint = false;
    engine::ColorBlock m_ColorBlock; // its multiplier and fade duration are not used

    void Start() override;
    void OnDestroy() override;

    // Applies the style of `selectionState`. Throws std::out_of_range naming "selectionState"
    // for a value outside the five states.
    void OnStateTransition(CVButton::SelectionState selectionState);

private:
    engine::ObjectRef<engine::Image> _image;
    engine::ObjectRef<engine::Label> _textLabel;
    engine::ScopedConnection _subscription;
};

} // namespace CVF::UI
