#pragma once
// Slider: a value in 0..1 shown by a fill. The fill rectangle's anchors follow the value along
// the direction (left to right: anchors (0, 0)..(value, 1)), so the fill, stretched inside its
// parent with zero offsets, covers that part of it.
//
// Slider DOES NOT take touches: the game's sliders are gauges driven by code.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Event.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component {
public:
    ObjectRef<RectTransform> FillRect;
    SliderDirection Direction = SliderDirection::LeftToRight;
    Event<float> OnValueChanged; // after a change through SetValue

    float Value() const { return _value; }
    // Clamps into 0..1 (NaN reads as 0), moves the fill, raises OnValueChanged if it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // Puts the fill's anchors where the value says (SetValue does; call after changing FillRect
    // or Direction).
    void UpdateFill();

    void OnEnable() override { UpdateFill(); }

private:
    float _value = 0.0f;
};

} // namespace engine
