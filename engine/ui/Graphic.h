#pragma once
// Graphic: the base of everything a canvas draws (images, labels), with a colour and whether it
// takes touches.
//
// The colour drawn is Color times TransitionColor (the tint a button's colour transition sets,
// white otherwise), its alpha further multiplied by the canvas groups above (CanvasGroup.h).
// Game code sets Color; button transitions set TransitionColor, so neither overwrites the other.
//
// A graphic takes touches when RaycastTarget is set, it is enabled on an active object, it sits
// under an enabled canvas, no canvas group above lets touches through, and the point lies on its
// rectangle (the RectTransform of its object).
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Graphic : public Component {
public:
    glm::vec4 Color{1.0f};
    glm::vec4 TransitionColor{1.0f};
    bool RaycastTarget = true;

    // Color x TransitionColor with the canvas groups' alpha applied.
    glm::vec4 EffectiveColor() const;
};

} // namespace engine
