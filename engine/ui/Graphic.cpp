/*
 * Multiplies both colours channel by channel, then fades only alpha by the canvas groups.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

glm::vec4 Graphic::EffectiveColor() const {
    glm::vec4 color = Color * TransitionColor;
    color.a *= CanvasGroup::EffectiveAlpha(GetGameObject());
    return color;
}

} // namespace engine
