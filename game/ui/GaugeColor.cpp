/*
 * Converts the slider's value into a fill colour through a blend in two halves.
 */
#include "game/ui/GaugeColor.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

#include <algorithm>

glm::vec3 GaugeColor::ColorAt(float value) const {
    value = std::clamp(value, 0.0f, 1.0f);
    if (value >= m_LowAt || m_LowAt <= 0.0f) {
        return m_FullColor;
    }
    // With m_LowAt at 0.5, a value of 0.4 gives t = 0.8, 60% of the way from low to full; 0.25
    // gives exactly m_LowColor; 0.1 gives t = 0.2, 40% of the way from empty to low.
    const float t = value / m_LowAt; // 1 at the low mark, 0 when empty
    return t >= 0.5f ? glm::mix(m_LowColor, m_FullColor, (t - 0.5f) * 2.0f)
                     : glm::mix(m_EmptyColor, m_LowColor, t * 2.0f);
}

void GaugeColor::LateUpdate() {
    const engine::Slider* slider = m_Slider.Get();
    engine::Image* fill = m_Fill.Get();
    if (slider && fill) {
        fill->Color = glm::vec4(ColorAt(slider->Value()), fill->Color.a);
    }
}
