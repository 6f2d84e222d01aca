#pragma once
// Image: a picture on the canvas, a sprite (by name, from the current sprite sheet) tinted by its
// colour and drawn with a material (the default UI one unless set).
//
// How the sprite fills the image's rectangle:
//   - Sliced (the default): a sprite with a border is drawn nine-sliced, its corners at their
//     size in canvas units (border texels x BorderScale) while the edges and middle stretch; when
//     the rectangle is smaller than the two borders, the borders shrink in proportion. A sprite
//     without a border stretches whole.
//   - Filled: sliced as above, then only FillAmount (0..1) of it shows: Horizontal from the left
//     (or the right with FillFromEnd), Radial360 clockwise from the top (counter-clockwise with
//     FillFromEnd), for gauges and timers.
// PreserveAspect fits the sprite's own proportions inside the rectangle, centred (for icons).
//
// An image with no sprite is a plain rectangle of its colour. A sprite name the sheet lacks
// draws as a rounded rectangle, so a missing sprite is visible but never crashes.
//
// OverrideSprite, when not empty, shows instead of Sprite (a button's sprite swap sets it, and
// clearing it shows the image's own sprite again).
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine {

enum class ImageType { Sliced, Filled };
enum class FillMethod { Horizontal, Radial360 };

class Image : public Graphic {
public:
    std::string Sprite;
    std::string OverrideSprite;
    ImageType Type = ImageType::Sliced;
    FillMethod Fill = FillMethod::Horizontal;
    float FillAmount = 1.0f; // 0..1, with Type Filled
    bool FillFromEnd = false;
    float BorderScale = 1.0f; // canvas units per border texel
    bool PreserveAspect = false;

    // The sprite that draws: the override when set, else Sprite.
    const std::string& ActiveSprite() const { return OverrideSprite.empty() ? Sprite : OverrideSprite; }

    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

private:
    std::shared_ptr<Material> _material = Material::Create("UI Default", "UI");
};

} // namespace engine
