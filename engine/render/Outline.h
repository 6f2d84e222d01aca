#pragma once
// Outline: the outline look of one object. While the component is on, every renderer on its
// object and below is marked for the outline effect (Renderer::OutlineEnabled); switching it off
// unmarks them. Renderers added while it is on are marked by the next switch-on, or by Apply().
//
// The outline is drawn only while the main camera's OutlineEffect is on too (OutlineEffect.h).
//
// Outline DOES NOT draw; a back end reads the marks, Color and Width.
#include "engine/core/GameObject.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Renderer;

class Outline : public Component {
public:
    glm::vec4 Color{1.0f};
    float Width = 2.0f; // pixels

    void Apply(); // marks the renderers on this object and below to match the switch

    void OnEnable() override { Apply(); }
    void OnDisable() override;

private:
    void Mark(bool on);

    std::vector<Renderer*> _renderers; // kept between switches so marking does not allocate
};

} // namespace engine
