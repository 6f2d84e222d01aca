#pragma once
// CanvasScaler: how a root canvas maps the portrait reference resolution onto the real screen.
//
// The rule: with the screen W x H and the reference Rw x Rh,
//     scale = 2 ^ lerp(log2(W / Rw), log2(H / Rh), MatchWidthOrHeight)
// so MatchWidthOrHeight 0 keeps the reference width exactly across the screen (taller phones
// show more canvas height), 1 keeps the reference height, and values between blend the two
// geometrically. The canvas then measures W / scale x H / scale canvas units.
//
// With Expand the canvas instead shows the whole reference on any screen: scale =
// min(W / Rw, H / Rh), so a tall phone gets more height and a landscape window more width, and
// elements anchored to the edges never run into each other.
//
// A root canvas without a scaler uses a default one: 1080 x 1920, matching width, which keeps
// the portrait layout's full width on every phone.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class CanvasScaler final : public Component {
public:
    static constexpr glm::vec2 REFERENCE_RESOLUTION{1080.0f, 1920.0f};

    glm::vec2 ReferenceResolution = REFERENCE_RESOLUTION;
    float MatchWidthOrHeight = 0.0f; // 0: match width, 1: match height
    bool Expand = false;             // fit the whole reference instead (MatchWidthOrHeight unused)

    float ScaleFactor() const {
        return Expand ? ExpandScaleFor(ReferenceResolution)
                      : ScaleFor(ReferenceResolution, MatchWidthOrHeight);
    }
    // The rule above for the current screen (engine::Screen). Degenerate references count as the
    // default one; the match is clamped into 0..1.
    static float ScaleFor(glm::vec2 reference, float matchWidthOrHeight);
    static float ExpandScaleFor(glm::vec2 reference);
};

} // namespace engine
