#pragma once
// Light: a light source as data for the renderer.
#include "engine/core/GameObject.h"

#include <glm/glm.hpp>

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType Type = LightType::Directional;
    LightShadows Shadows = LightShadows::Soft;
    glm::vec4 Color{1.0f};
    float Intensity = 1.0f;
};

} // namespace engine
