#pragma once
// Image: a picture on the canvas, a sprite (by name) tinted by its colour and drawn with a
// material (the default UI one unless set).
//
// OverrideSprite, when not empty, shows instead of Sprite (a button's sprite swap sets it, and
// clearing it shows the image's own sprite again).
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine {

class Image : public Graphic {
public:
    std::string Sprite;
    std::string OverrideSprite;

    // The sprite that draws: the override when set, else Sprite.
    const std::string& ActiveSprite() const { return OverrideSprite.empty() ? Sprite : OverrideSprite; }

    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

private:
    std::shared_ptr<Material> _material = Material::Create("UI Default", "UI");
};

} // namespace engine
