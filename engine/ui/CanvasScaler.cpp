/*
 * Turns the current screen size into pixels per canvas unit.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ExpandScaleFor(glm::vec2 reference) {
    // Written as a negated test so that NaN fails it too, along with zero and negatives.
    if (!(reference.x > 0.0f) || !(reference.y > 0.0f)) {
        reference = REFERENCE_RESOLUTION;
    }
    return std::min(static_cast<float>(Screen::Width()) / reference.x,
                    static_cast<float>(Screen::Height()) / reference.y);
}

float CanvasScaler::ScaleFor(glm::vec2 reference, float matchWidthOrHeight) {
    if (!(reference.x > 0.0f) || !(reference.y > 0.0f)) {
        reference = REFERENCE_RESOLUTION;
    }
    // std::clamp would let NaN through, so it is caught first.
    const float match = std::isnan(matchWidthOrHeight) ? 0.0f : std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float byWidth = std::log2(static_cast<float>(Screen::Width()) / reference.x);
    const float byHeight = std::log2(static_cast<float>(Screen::Height()) / reference.y);
    // A doubled width, unchanged height and match 0.5 give 2^0.5, about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

} // namespace engine
