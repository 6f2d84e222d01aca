/*
 * Stores a clamped value and mirrors it into the anchors of the fill rectangle. Both setters go
 * through SetValueWithoutNotify, so the fill moves before listeners hear of the change.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetValue(float value) {
    const float before = _value;
    SetValueWithoutNotify(value);
    // Compares clamped values, so setting 1.5 on a full slider raises nothing.
    if (_value != before) {
        OnValueChanged.Raise(_value);
    }
}

void Slider::SetValueWithoutNotify(float value) {
    // NaN needs its own case because std::clamp would return it unchanged.
    _value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    UpdateFill();
}

void Slider::UpdateFill() {
    RectTransform* fill = FillRect.Get();
    if (!fill) {
        return;
    }
    const float v = _value;
    switch (Direction) {
    case SliderDirection::LeftToRight:
        fill->AnchorMin = {0.0f, 0.0f};
        fill->AnchorMax = {v, 1.0f};
        break;
    case SliderDirection::RightToLeft:
        // A value of 0.25 spans 0.75 to 1, growing from the right edge.
        fill->AnchorMin = {1.0f - v, 0.0f};
        fill->AnchorMax = {1.0f, 1.0f};
        break;
    case SliderDirection::BottomToTop:
        fill->AnchorMin = {0.0f, 0.0f};
        fill->AnchorMax = {1.0f, v};
        break;
    case SliderDirection::TopToBottom:
        fill->AnchorMin = {0.0f, 1.0f - v};
        fill->AnchorMax = {1.0f, 1.0f};
        break;
    }
}

} // namespace engine
