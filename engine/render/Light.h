#pragma once
// Light: a light source as data for the renderer. Enabled lights are listed in
// EnabledRegistry<Light>.
#include "engine/core/GameObject.h"
#include "engine/render/EnabledRegistry.h"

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

    ~Light() override { EnabledRegistry<Light>::Remove(_registrySlot); }
    void OnEnable() override { EnabledRegistry<Light>::Add(*this, _registrySlot); }
    void OnDisable() override { EnabledRegistry<Light>::Remove(_registrySlot); }

private:
    std::size_t _registrySlot = EnabledRegistry<Light>::NOT_LISTED;
};

} // namespace engine
