#include "game/ui/CustomToggleButton.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CVMasterAudio.h"

void CustomToggleButton::Start() {
    // A state chosen from code before the start (the saved setting) stands; otherwise the switch
    // begins on, as the scene draws it.
    if (!_modeSet) {
        m_IsOn = true;
    }
    if (engine::Button* button = m_ToggleButton.Get()) {
        _clickConnection = button->OnClick.Subscribe([this] { OnToggleButtonClicked(); });
    }
}

void CustomToggleButton::SetToggleMode(bool isOn) {
    _modeSet = true;
    m_IsOn = isOn;
    ShowLook(isOn);
}

void CustomToggleButton::OnToggleButtonClicked() {
    KillTweens();
    m_IsOn = !m_IsOn;
    ShowLook(m_IsOn);
    OnValueChanged.Raise(m_IsOn);
    Corvane::Core::CVMasterAudio::ButtonClick();
}

void CustomToggleButton::KillTweens() {
    _movementTween.Kill();
    _colorTween.Kill();
}

// Both tweens start from wherever a stopped one left the knob and the track, so a second tap
// inside the 0.1 s turns the switch back smoothly and still ends exactly at its state's look.
void CustomToggleButton::ShowLook(bool isOn) {
    KillTweens();
    if (engine::RectTransform* handles = m_Handles.Get()) {
        engine::ObjectRef<engine::RectTransform> ref(handles);
        const float x = isOn ? m_HandlesXOffset : -m_HandlesXOffset;
        _movementTween = engine::Tweens::To([ref] { return ref ? ref->AnchoredPosition.x : 0.0f; },
                                            [ref](float value) {
                                                if (ref) {
                                                    ref->AnchoredPosition.x = value;
                                                }
                                            },
                                            x, TOGGLE_DURATION)
                             .SetLink(handles->GetGameObject());
    }
    if (engine::Image* track = m_ToggleImage.Get()) {
        engine::ObjectRef<engine::Image> ref(track);
        _colorTween = engine::Tweens::To([ref] { return ref ? ref->Color : glm::vec4(0.0f); },
                                         [ref](glm::vec4 colour) {
                                             if (ref) {
                                                 ref->Color = colour;
                                             }
                                         },
                                         isOn ? m_ToggleOnColor : m_ToggleOffColor, TOGGLE_DURATION)
                          .SetLink(track->GetGameObject());
    }
}
