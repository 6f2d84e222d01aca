#pragma once
// GaugeColor: a gauge's fill that changes colour as it empties: m_FullColor from m_LowAt up,
// blending to m_LowColor at m_LowAt and to m_EmptyColor at 0. It reads the slider every frame
// and only writes the fill image's colour (its alpha kept).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Fwd.h"

#include <glm/glm.hpp>

class GaugeColor : public engine::Component {
public:
    engine::ObjectRef<engine::Slider> m_Slider;
    engine::ObjectRef<engine::Image> m_Fill;
    glm::vec3 m_FullColor{0.25f, 0.6f, 1.0f};
    glm::vec3 m_LowColor{1.0f, 0.62f, 0.16f};
    glm::vec3 m_EmptyColor{0.95f, 0.22f, 0.18f};
    float m_LowAt = 0.5f; // the value below which the fill leaves its full colour

    // The colour shown at `value` (0..1).
    glm::vec3 ColorAt(float value) const;

    void LateUpdate() override;
};
