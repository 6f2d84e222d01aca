#pragma once
// ImageGeometry: the quads an image's sprite is drawn with, in the image's own units: nine
// pieces for a sliced sprite, cut to the fill for a horizontal fill, fitted for PreserveAspect.
// Back ends draw these; the headless tests read them.
//
// Texture coordinates follow SpriteSheet::Uv: v counts rows from the texture's top, so each quad
// carries the coordinates of its top-left and bottom-right corners.
//
// ImageGeometry DOES NOT apply the radial fill (it needs a per-pixel test: the back end cuts it).
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Image;
class SpriteSheet;
struct Sprite;

struct ImageQuad {
    glm::vec2 min{0.0f}, max{0.0f}; // lower-left and upper-right corners, y up
    glm::vec2 uvLeftTop{0.0f};      // texture coordinates at (min.x, max.y)
    glm::vec2 uvRightBottom{0.0f};  // texture coordinates at (max.x, min.y)
};

// Appends the quads of `sprite` (from `sheet`) filling `rect` as `image` says. Returns the
// rectangle the sprite covers (rect itself unless PreserveAspect fitted it).
Rect BuildImageQuads(const Image& image, const Sprite& sprite, const SpriteSheet& sheet, const Rect& rect,
                     std::vector<ImageQuad>& out);

} // namespace engine
