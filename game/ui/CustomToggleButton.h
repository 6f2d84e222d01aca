#pragma once
// CustomToggleButton: a sliding on/off switch. A tap flips it: the knob (m_Handles) slides to
// +m_HandlesXOffset (on) or -m_HandlesXOffset (off) and the track (m_ToggleImage) recolours, both
// over 0.1 s of game time, then OnValueChanged tells the new state and the click sounds.
//
// SetToggleMode sets the state from code (the settings screen loads the saved choice into it)
// with the same animated look and no event.
//
// The switch's start puts it in the "on" state without touching its look, unless SetToggleMode
// already chose a state, which the start then keeps: IsOn always matches what the switch shows,
// even when the switch starts after the settings screen (its object first switched on when the
// screen opens).
//
// Owns: its on/off state.
// Listens to: its button's OnClick.
// Raises: OnValueChanged(bool) after a tap; the click sound.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Connection.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fwd.h"

#include <glm/glm.hpp>

class CustomToggleButton : public engine::Component {
public:
    static constexpr float TOGGLE_DURATION = 0.1f; // seconds of the knob slide and the recolour

    bool m_IsOn = false;
    glm::vec4 m_ToggleOnColor{1.0f};  // the track when on
    glm::vec4 m_ToggleOffColor{1.0f}; // the track when off
    engine::ObjectRef<engine::Button> m_ToggleButton;
    engine::ObjectRef<engine::Image> m_ToggleImage;
    engine::ObjectRef<engine::RectTransform> m_Handles;
    float m_HandlesXOffset = 0.0f; // canvas units: the knob's anchored x when on; its negative when off

    engine::Event<bool> OnValueChanged; // raised by taps only, with the new state

    bool IsOn() const { return m_IsOn; }

    // Sets the state and slides to its look; raises nothing.
    void SetToggleMode(bool isOn);
    // A tap: stops a running slide, flips, shows the new look, tells OnValueChanged, clicks.
    void OnToggleButtonClicked();

    void Start() override; // "on" unless a mode was set before; listens to m_ToggleButton

private:
    void KillTweens();
    void ShowLook(bool isOn);

    engine::Tween _movementTween;
    engine::Tween _colorTween;
    bool _modeSet = false; // SetToggleMode ran before the start
    engine::ScopedConnection _clickConnection;
};
