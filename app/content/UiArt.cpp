/*
 * Packs all of the interface's pictures into one atlas and paints their texels on the CPU, from
 * distance-based shapes, icon-font glyphs and rendered pictures of the trees and tools.
 * InstallUiSheet decides the layout once, keeps the sheet for the life of the process and
 * registers the texture; PaintUiAtlas calls it first and then fills in the texels. Sprite names
 * join the two halves: a name painted later must have been requested during packing. Shapes go
 * down before glyphs, because the coin's dollar sign is blended over the finished coin, and the
 * texture is marked changed once everything is written.
 */
#include "app/content/UiArt.h"

// Sections: the declared sprites | painting shapes | the icon font | the mesh pictures | the atlas

#include "app/LevelScene.h"
#include "app/content/Look.h"
#include "app/content/Palette.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/Texture.h"
#include "engine/render/gles3/Gles3Renderer.h"
#include "engine/render/gles3/MeshIconPainter.h"
#include "engine/ui/Font.h"
#include "game/controllers/ArmPieceController.h"
#include "game/farm_land/PlantGrowth.h"
#include "game/farm_land/Trees.h"

#include <stb/stb_truetype.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace harvest::content {

using Pelloria::Controllers::ArmType;
using Pelloria::FarmLand::TreeType;

namespace {

// The key under which the texture is registered and found again, and the name given to the sheet,
// so the three uses have to agree.
constexpr const char* ATLAS_TEXTURE = "UI Atlas";
// The declared pictures cover 593,152 of the 1,048,576 texels before padding. A new sprite has to
// fit in what is left, since a failed packing ends the program.
constexpr glm::ivec2 ATLAS_SIZE{1024, 1024};
constexpr int ATLAS_PADDING = 2; // texels between pictures, so linear filtering never mixes neighbours
constexpr const char* ICON_FONT_PATH = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
constexpr int ICON_CELL = 96;  // texels, every icon-font glyph
constexpr int MESH_CELL = 128; // texels, every tree and tool picture

// ---------------------------------------------------------------------------- the declared sprites

struct FontIcon {
    const char* name;
    char32_t codepoint;
};

// Each entry becomes one ICON_CELL square, requested in InstallUiSheet and painted white in
// PaintUiAtlas. Sprites are looked up by name, so the order here does not matter for finding them.
constexpr FontIcon FONT_ICONS[] = {
    {sprites::GEAR, U'\uF013'},     {sprites::DROP, U'\uF043'},        {sprites::LOCK, U'\uF023'},
    {sprites::HAND, U'\uF25A'},     {sprites::ARROW_RIGHT, U'\uF061'}, {sprites::ARROW_DOWN, U'\uF063'},
    {sprites::ARROW_UP, U'\uF062'}, {sprites::LENGTH, U'\uF07E'},      {sprites::SIZE, U'\uF065'},
    {sprites::TREE, U'\uF1BB'},     {sprites::MONEY, U'\uF0D6'},       {sprites::DOLLAR, U'\uF155'},
    {sprites::CHECK, U'\uF00C'},    {sprites::CLOSE, U'\uF00D'},       {sprites::SOUND, U'\uF028'},
    {sprites::PHONE, U'\uF10B'},    {sprites::WARNING, U'\uF071'},     {sprites::STAR, U'\uF005'},
    {sprites::PLAY, U'\uF04B'},     {sprites::LEAF, U'\uF06C'},        {sprites::ARROW_LEFT, U'\uF060'},
};

// TreeType::None is left out because TreeIconName gives it an empty name. A type added here also
// needs its own case there, or it would be requested without a name.
constexpr TreeType TREE_TYPES[] = {TreeType::Money,    TreeType::Apple,  TreeType::Diamond,
                                   TreeType::Eggplant, TreeType::Tomato, TreeType::Peach};
constexpr ArmType TOOLS[] = {ArmType::WaterPipe, ArmType::SawBlade, ArmType::VacuumPipe};

// A painted sprite: its size, nine-slice border and how each texel looks (straight RGBA, 0..1,
// from the texel centre's position in texels, y down from the sprite's top).
struct Shape {
    // The key that ties the packing request to the painting; it must differ from every other
    // sprite's name.
    const char* name;
    glm::ivec2 size;
    // Texels kept unstretched at each side. Zero on all sides means the sprite has no nine-slice
    // border.
    glm::vec4 border; // left, bottom, right, top
    // Called once per texel, with p running from 0.5 to size - 0.5. The function outlives the call
    // to Shapes that made it, so whatever it captures must be held by value.
    std::function<glm::vec4(glm::vec2 p, glm::vec2 size)> paint;
};

// ---------------------------------------------------------------------------- painting shapes

float RoundBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
    // Signed distance to a rounded rectangle: negative inside, zero on the outline, positive
    // outside. With centre (0, 0), half (10, 10) and radius 2, the point (12, 0) gives q = (4,
    // -8), so the result is 4 + 0 - 2 = 2 texels outside. The radius must not exceed the smaller
    // half extent, or the box inside the rounding turns negative.
    const glm::vec2 q = glm::abs(p - centre) - half + radius;
    // The first term measures points beyond the inner box, the second those within it, where the
    // first is zero; taking the radius off then moves the outline outwards and rounds the corners.
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Coverage of a shape at signed distance d (texels), smooth over one texel.
float Cover(float d) {
    // Half a texel inside (d = -0.5) gives 1, the outline itself 0.5, and half a texel outside 0.
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// A soft falloff outside a shape, for shadows: 1 inside, 0 at `blur` texels out.
float Soft(float d, float blur) {
    // The blur is a divisor and must be above zero. Halfway out, t is 0.5 and the smoothstep below
    // also gives 0.5; its slope is flat at both ends, so the shadow has no visible start or stop.
    const float t = std::clamp(1.0f - d / blur, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// `top` over `bottom`, straight alpha.
glm::vec4 Over(glm::vec4 top, glm::vec4 bottom) {
    const float a = top.a + bottom.a * (1.0f - top.a);
    // With both layers fully transparent the division below would be 0 / 0, so the top colour is
    // kept with zero alpha.
    if (a <= 0.0f) {
        return glm::vec4(glm::vec3(top), 0.0f);
    }
    // The colours are weighted by alpha and then divided by the combined alpha, which keeps the
    // result straight. White at alpha 0.5 over an empty texel therefore stays pure white at 0.5
    // and does not turn grey.
    const glm::vec3 rgb = (glm::vec3(top) * top.a + glm::vec3(bottom) * bottom.a * (1.0f - top.a)) / a;
    return {rgb, a};
}

// A rounded body with a soft shadow under it; `shade` gives the body's grey at a point (0 top,
// 1 bottom of the body, and the distance to its edge).
glm::vec4 ShadowedBody(glm::vec2 p, glm::vec2 size, float margin, float drop, float radius,
                       const std::function<float(float v, float edge)>& shade) {
    // The margin is kept free on all sides, and the drop comes out of the body's height so that
    // the shifted shadow has room below. For the panel (96 texels, margin 8, drop 4) the body
    // spans y from 8 to 84 and its shadow's outline from 12 to 88.
    const glm::vec2 half = 0.5f * size - margin;
    const glm::vec2 centre = 0.5f * size - glm::vec2(0.0f, drop * 0.5f);
    const glm::vec2 bodyHalf = half - glm::vec2(0.0f, drop * 0.5f);
    const float d = RoundBox(p, centre, bodyHalf, radius);
    const float shadowD = RoundBox(p, centre + glm::vec2(0.0f, drop), bodyHalf, radius);
    const glm::vec4 shadow(0.0f, 0.0f, 0.0f, 0.35f * Soft(shadowD, margin + 0.5f * drop));
    // Measured from the body's top, not the sprite's, and clamped because texels in the margin are
    // shaded too.
    const float v = std::clamp((p.y - (centre.y - bodyHalf.y)) / (2.0f * bodyHalf.y), 0.0f, 1.0f);
    // The sign is flipped so that shade receives a distance growing inwards. On the outer half of
    // the smoothed outline it is slightly negative, so a test such as edge < 4 still gives those
    // texels the border's grey.
    const glm::vec4 body(glm::vec3(shade(v, -d)), Cover(d));
    return Over(body, shadow);
}

// Builds the whole list anew at each call. InstallUiSheet uses the names, sizes and borders,
// PaintUiAtlas the paint functions, so the list must come out the same both times.
std::vector<Shape> Shapes() {
    std::vector<Shape> shapes;
    // A panel: white, a light grey border, a soft shadow.
    shapes.push_back({sprites::PANEL, {96, 96}, glm::vec4(40.0f), [](glm::vec2 p, glm::vec2 size) {
                          // The corners end 8 + 24 = 32 texels in from the left, inside the 40
                          // texel border, so stretching the panel leaves them undistorted.
                          return ShadowedBody(p, size, 8.0f, 4.0f, 24.0f,
                                              [](float, float edge) { return edge < 4.0f ? 0.78f : 1.0f; });
                      }});
    // A button: a lighter top edge, a body a touch darker towards the bottom, a darker lip.
    auto button = [](float v, float edge) {
        // The order of the tests matters only for reading, as the two bands cannot overlap. On a
        // body 94 texels high the lip takes roughly the lowest 13.
        if (v > 0.86f) {
            return 0.68f; // the lip
        }
        // The v limit keeps the highlight near the top, while the edge limit makes it a 7 texel
        // band that follows the rounded corners.
        if (v < 0.12f && edge < 7.0f) {
            return 1.0f; // the highlight along the top
        }
        return 0.93f - 0.08f * v;
    };
    // Captures `button` by value, since the local lambda is gone by the time the stored function
    // runs.
    shapes.push_back({sprites::BUTTON, {112, 112}, glm::vec4(44.0f), [button](glm::vec2 p, glm::vec2 size) {
                          return ShadowedBody(p, size, 6.0f, 6.0f, 30.0f, button);
                      }});
    shapes.push_back(
        {sprites::PILL, {160, 112}, {56.0f, 55.0f, 56.0f, 55.0f}, [button](glm::vec2 p, glm::vec2 size) {
             // The radius of 47 is exactly half the body's height (56 - 6 - 3), which turns the
             // ends into half circles. They finish 6 + 47 = 53 texels in, within the 56 texel side
             // borders; the top and bottom borders leave two rows between them.
             return ShadowedBody(p, size, 6.0f, 6.0f, 47.0f, button);
         }});
    // A flat capsule.
    shapes.push_back({sprites::BAR, {64, 40}, {20.0f, 20.0f, 20.0f, 20.0f}, [](glm::vec2 p, glm::vec2 size) {
                          // One texel is kept free round the capsule for its smoothed edge. The
                          // radius, 20 - 1 = 19, equals the half height, so the ends are fully
                          // round.
                          const float d = RoundBox(p, 0.5f * size, 0.5f * size - 1.0f, 0.5f * size.y - 1.0f);
                          return glm::vec4(1.0f, 1.0f, 1.0f, Cover(d));
                      }});
    shapes.push_back({sprites::CIRCLE, {128, 128}, glm::vec4(0.0f), [](glm::vec2 p, glm::vec2 size) {
                          const float d = glm::length(p - 0.5f * size) - (0.5f * size.x - 2.0f);
                          return glm::vec4(1.0f, 1.0f, 1.0f, Cover(d));
                      }});
    // The joystick's base: a ring round a faint disc, with a soft shadow outside.
    shapes.push_back({sprites::RING, {256, 256}, glm::vec4(0.0f), [](glm::vec2 p, glm::vec2 size) {
                          const float r = glm::length(p - 0.5f * size);
                          const float outer = 0.5f * size.x - 10.0f;
                          // Distance to a band 16 texels wide, centred on radius 110: with outer =
                          // 118, the ring runs from 102 to 118.
                          const float ring = std::abs(r - (outer - 8.0f)) - 8.0f;
                          // Soft is 1 everywhere inside, so the shadow also darkens the area
                          // beneath the faint disc. Outside it reaches zero at radius 128, the
                          // middle of the sprite's sides, so it is not cut off there.
                          const glm::vec4 shadow(0.0f, 0.0f, 0.0f, 0.3f * Soft(r - outer, 10.0f));
                          const glm::vec4 disc(1.0f, 1.0f, 1.0f, 0.22f * Cover(r - outer));
                          return Over(glm::vec4(1.0f, 1.0f, 1.0f, Cover(ring)), Over(disc, shadow));
                      }});
    // The joystick's handle: lighter at the top, a darker rim, a soft shadow below.
    shapes.push_back({sprites::KNOB, {128, 128}, glm::vec4(0.0f), [](glm::vec2 p, glm::vec2 size) {
                          // Raised by 3 texels to leave space for the shadow, whose centre lies 6
                          // texels lower.
                          const glm::vec2 c = 0.5f * size - glm::vec2(0.0f, 3.0f);
                          const float radius = 0.5f * size.x - 10.0f;
                          const float d = glm::length(p - c) - radius;
                          const float shadowD = glm::length(p - c - glm::vec2(0.0f, 6.0f)) - radius;
                          const float v = std::clamp((p.y - (c.y - radius)) / (2.0f * radius), 0.0f, 1.0f);
                          // The outermost 5 texels take the flat rim grey; further in, the grey
                          // falls from 1.0 at the top towards 0.82 at the bottom.
                          const float grey = d > -5.0f ? 0.72f : 1.0f - 0.18f * v;
                          return Over(glm::vec4(glm::vec3(grey), Cover(d)),
                                      glm::vec4(0.0f, 0.0f, 0.0f, 0.35f * Soft(shadowD, 8.0f)));
                      }});
    // A soft droplet: dense in the middle, fading to nothing, with a small highlight.
    shapes.push_back({sprites::DROPLET, {64, 64}, glm::vec4(0.0f), [](glm::vec2 p, glm::vec2 size) {
                          const float r = glm::length(p - 0.5f * size) / (0.5f * size.x);
                          // The clamp is needed before the power: in the corners r exceeds 1, and
                          // a negative base with the exponent 1.5 would give NaN.
                          const float body = std::pow(std::clamp(1.0f - r * r, 0.0f, 1.0f), 1.5f);
                          const float spot =
                              glm::length(p - glm::vec2(0.38f, 0.36f) * size) / (0.5f * size.x);
                          // The factor 4 ends the highlight at a quarter of the sprite's half
                          // width, which is 8 texels from its centre.
                          const float highlight = std::clamp(1.0f - spot * 4.0f, 0.0f, 1.0f);
                          return glm::vec4(glm::vec3(0.86f + 0.14f * highlight), body);
                      }});
    // A puff: a few soft blobs together, a cloud of smoke.
    shapes.push_back(
        {sprites::PUFF, {128, 128}, glm::vec4(0.0f), [](glm::vec2 p, glm::vec2 size) {
             // Centre x, centre y and radius of each blob, as fractions of the sprite's size.
             const glm::vec3 blobs[] = {{0.5f, 0.55f, 0.30f},
                                        {0.32f, 0.6f, 0.2f},
                                        {0.68f, 0.6f, 0.2f},
                                        {0.42f, 0.36f, 0.2f},
                                        {0.6f, 0.38f, 0.19f}};
             float a = 0.0f;
             float shade = 0.0f;
             for (const glm::vec3& b : blobs) {
                 const float r = glm::length(p / size - glm::vec2(b)) / b.z;
                 const float blob = std::clamp(1.0f - r * r, 0.0f, 1.0f);
                 // The strongest blob wins instead of the sum, so overlaps do not build up into
                 // solid patches.
                 a = std::max(a, blob);
                 // The fraction runs from 0 at the blob's top to 1 at its bottom, so each blob is
                 // lit from above, weighted by its own density.
                 shade = std::max(shade, blob * (1.0f - (p.y / size.y - b.y + b.z) / (2.0f * b.z)));
             }
             return glm::vec4(glm::vec3(0.82f + 0.18f * std::clamp(shade, 0.0f, 1.0f)), std::pow(a, 0.8f));
         }});
    // A shine: twelve rays fading outwards.
    shapes.push_back({sprites::RAYS, {256, 256}, glm::vec4(0.0f), [](glm::vec2 p, glm::vec2 size) {
                          const glm::vec2 d = p - 0.5f * size;
                          const float r = glm::length(d) / (0.5f * size.x);
                          constexpr float RAYS = 12.0f;
                          // The angle in units of one ray's spacing, from -6 to 6. Both ends are
                          // whole numbers and thus the middle of the same ray, so no seam shows
                          // where atan2 jumps.
                          const float angle = std::atan2(d.y, d.x) * RAYS / 6.2831853f;
                          const float across =
                              std::abs(angle - std::round(angle)) * 2.0f; // 0 mid-ray, 1 between
                          const float width = 0.45f;
                          // Scaling by the distance from the centre turns the angular difference
                          // into one that grows with the arc length, which keeps a ray's edge
                          // about equally sharp along its whole length.
                          const float edge = (width - across) * glm::length(d) * 6.2831853f / RAYS;
                          const float ray = std::clamp(0.5f + edge, 0.0f, 1.0f);
                          const float fade = std::clamp(1.0f - r, 0.0f, 1.0f);
                          return glm::vec4(1.0f, 1.0f, 1.0f, ray * fade * fade);
                      }});
    shapes.push_back({sprites::GLOW, {128, 128}, glm::vec4(0.0f), [](glm::vec2 p, glm::vec2 size) {
                          const float r = glm::length(p - 0.5f * size) / (0.5f * size.x);
                          const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
                          return glm::vec4(1.0f, 1.0f, 1.0f, a * a);
                      }});
    // A gold coin: a rim, a raised face, a lighter upper half (its dollar sign is painted over
    // it from the icon font).
    shapes.push_back({sprites::COIN, {96, 96}, glm::vec4(0.0f), [](glm::vec2 p, glm::vec2 size) {
                          const glm::vec2 c = 0.5f * size;
                          const float radius = 0.5f * size.x - 3.0f;
                          const float r = glm::length(p - c);
                          const glm::vec3 rim(0.80f, 0.52f, 0.08f);
                          const glm::vec3 face(1.00f, 0.80f, 0.22f);
                          const glm::vec3 light(1.00f, 0.90f, 0.45f);
                          // With a radius of 45, the rim covers everything beyond 38 texels, and
                          // the lighter tone starts 4.5 texels above the centre.
                          glm::vec3 color =
                              r > radius - 7.0f ? rim : (p.y < c.y - 0.1f * radius ? light : face);
                          // A second thin line of the rim's colour, 3 texels wide round radius 31,
                          // sets off the raised face.
                          if (std::abs(r - (radius - 14.0f)) < 1.5f) {
                              color = rim;
                          }
                          return glm::vec4(color, Cover(r - radius));
                      }});
    return shapes;
}

// Overwrites the sprite's rectangle, where rect holds x, y, width and height. Nothing beneath is
// blended, so a glyph meant to lie on a shape has to be painted afterwards.
void PaintShape(engine::Texture& texture, const engine::Sprite& sprite, const Shape& shape) {
    const glm::vec2 size(sprite.Size());
    for (int y = 0; y < sprite.rect.w; ++y) {
        for (int x = 0; x < sprite.rect.z; ++x) {
            // The half texel gives the position of the texel's centre. The clamp keeps the byte
            // conversion below in range, and the 0.5 added there rounds to nearest because the
            // conversion truncates: 0.5 becomes 128, not 127.
            const glm::vec4 c = glm::clamp(
                shape.paint(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), size),
                glm::vec4(0.0f), glm::vec4(1.0f));
            texture.At(sprite.rect.x + x, sprite.rect.y + y) = glm::u8vec4(c * 255.0f + 0.5f);
        }
    }
}

// ---------------------------------------------------------------------------- the icon font

// Rasterises `codepoint` to fit a cell of `cell` texels with `pad` free round it, centred, in
// `color` over what the texture holds there.
void PaintGlyph(engine::Texture& texture, const stbtt_fontinfo& font, const engine::Sprite& sprite,
                char32_t codepoint, float pad, glm::vec3 color, std::vector<unsigned char>& scratch) {
    const int glyph = stbtt_FindGlyphIndex(&font, static_cast<int>(codepoint));
    // Index 0 means the font has no glyph for this codepoint; the cell then keeps what it already
    // holds.
    if (glyph == 0) {
        return;
    }
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBox(&font, glyph, &x0, &y0, &x1, &y1);
    // For a 96 texel cell, a pad of 4 leaves 88 texels for the glyph, and the coin's pad of 26
    // leaves 44.
    const float room = static_cast<float>(std::min(sprite.rect.z, sprite.rect.w)) - 2.0f * pad;
    // The longer side of the outline fills the room and the shorter follows in proportion. The
    // lower bound of 1 avoids a division by zero for a glyph without an outline.
    const float scale = room / static_cast<float>(std::max(std::max(x1 - x0, y1 - y0), 1));
    int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    stbtt_GetGlyphBitmapBox(&font, glyph, scale, scale, &bx0, &by0, &bx1, &by1);
    const int w = bx1 - bx0;
    const int h = by1 - by0;
    if (w <= 0 || h <= 0) {
        return;
    }
    // The buffer belongs to the caller and is reused from glyph to glyph, so it is resized and
    // cleared here before the glyph is drawn.
    scratch.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    stbtt_MakeGlyphBitmap(&font, scratch.data(), w, h, w, scale, scale, glyph);
    // Centres the bitmap itself, not the glyph's advance or baseline, so the icon's visible part
    // sits in the middle.
    const int left = sprite.rect.x + (sprite.rect.z - w) / 2;
    const int top = sprite.rect.y + (sprite.rect.w - h) / 2;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int tx = left + x;
            const int ty = top + y;
            // The bitmap's box is rounded outwards to whole texels; clipping to the cell keeps an
            // oversized one from spilling into neighbouring sprites.
            if (tx < sprite.rect.x || ty < sprite.rect.y || tx >= sprite.rect.x + sprite.rect.z ||
                ty >= sprite.rect.y + sprite.rect.w) {
                continue;
            }
            const float a = static_cast<float>(scratch[static_cast<std::size_t>(y) * w + x]) / 255.0f;
            glm::u8vec4& texel = texture.At(tx, ty);
            const glm::vec4 under = glm::vec4(texel) / 255.0f;
            texel = glm::u8vec4(Over(glm::vec4(color, a), under) * 255.0f + 0.5f);
        }
    }
}

// ---------------------------------------------------------------------------- the mesh pictures

glm::mat4 LocalMatrix(const engine::Transform& t) {
    // Scale is applied first, then rotation, then translation. A different order would skew or
    // displace the children of scaled or turned parents.
    return glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::toMat4(t.LocalRotation()) *
           glm::scale(glm::mat4(1.0f), t.LocalScale());
}

glm::vec4 ShownColor(const engine::Renderer& renderer) {
    static const int colorId = engine::ShaderProperty::ToId("_Color");
    const auto& material = renderer.SharedMaterial();
    glm::vec4 color = material ? material->Color() : glm::vec4(1.0f);
    // A `_Color` set on the renderer itself wins over the material's colour; with neither, the
    // mesh is shown white.
    if (auto overridden = renderer.Overrides().Vector(colorId)) {
        color = *overridden;
    }
    return color;
}

// Every mesh renderer under `root` (whatever is switched on or off), placed relative to it;
// `scaleOf` may replace a transform's scale (a tree's fruits, grown).
void CollectMeshes(const engine::Transform& root, std::vector<engine::gles3::IconMesh>& out,
                   const std::function<glm::mat4(const engine::Transform&)>& local = LocalMatrix) {
    // Held in a std::function so that the lambda can call itself. Each call passes its finished
    // matrix down, so a child is placed by all its ancestors below the root.
    std::function<void(const engine::Transform&, const glm::mat4&)> walk = [&](const engine::Transform& t,
                                                                               const glm::mat4& above) {
        // The root gets the identity and `local` is not asked about it, so its own position, turn
        // and scale in the template do not affect the picture.
        const glm::mat4 model = &t == &root ? glm::mat4(1.0f) : above * local(t);
        if (const auto* renderer = t.GetGameObject().GetComponent<engine::MeshRenderer>()) {
            out.push_back({renderer->Mesh(), model, ShownColor(*renderer)});
        } else if (const auto* skin = t.GetGameObject().GetComponent<engine::SkinnedMeshRenderer>()) {
            out.push_back({skin->Mesh(), model, ShownColor(*skin)});
        }
        for (const engine::Transform* child : t.Children()) {
            walk(*child, model);
        }
    };
    walk(root, glm::mat4(1.0f));
}

// A tree as it stands grown: its visual's body, the fruits at their grown size.
std::vector<engine::gles3::IconMesh> TreeMeshes(const std::string& templateName) {
    std::vector<engine::gles3::IconMesh> meshes;
    engine::GameObject* copy = engine::Templates::Library(templateName);
    const auto* trees = copy ? copy->GetComponent<Pelloria::FarmLand::Trees>() : nullptr;
    const engine::Transform* visual = trees ? trees->m_Tree.Get() : nullptr;
    const auto* growth = visual ? visual->GetGameObject().GetComponent<::FarmLand::PlantGrowth>() : nullptr;
    const engine::Transform* body = growth ? growth->m_Root.Get() : nullptr;
    // Each step above yields null when the one before it did, so a single test covers a missing
    // template, component or reference. The caller then gets an empty list.
    if (!body) {
        return meshes;
    }
    std::vector<const engine::Transform*> fruits;
    for (const auto& fruit : growth->m_Fruits) {
        fruits.push_back(fruit.Get());
    }
    const glm::vec3 fruitScale = growth->m_FruitScale;
    // The fruits' current scale is ignored in favour of m_FruitScale, while their position and
    // rotation stay their own. Other transforms keep their full local matrix.
    CollectMeshes(*body, meshes, [&](const engine::Transform& t) {
        if (std::find(fruits.begin(), fruits.end(), &t) == fruits.end()) {
            return LocalMatrix(t);
        }
        return glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::toMat4(t.LocalRotation()) *
               glm::scale(glm::mat4(1.0f), fruitScale);
    });
    return meshes;
}

std::vector<engine::gles3::IconMesh> ToolMeshes(const std::string& tipTemplate, ArmType tool) {
    std::vector<engine::gles3::IconMesh> meshes;
    engine::GameObject* copy = engine::Templates::Library(tipTemplate);
    const auto* tip = copy ? copy->GetComponent<Pelloria::Controllers::ArmPieceController>() : nullptr;
    if (!tip) {
        return meshes;
    }
    // Any tool other than the saw blade and the water pipe, including ArmType::None, falls through
    // to the vacuum pipe. Starting at the chosen head keeps its siblings on the tip out of the
    // picture.
    const engine::Transform* head = tool == ArmType::SawBlade    ? tip->m_SawBladeArm.Get()
                                    : tool == ArmType::WaterPipe ? tip->m_WaterPipe.Get()
                                                                 : tip->m_VacuumPipe.Get();
    if (head) {
        CollectMeshes(*head, meshes);
    }
    return meshes;
}

void CopyPicture(engine::Texture& texture, const engine::Sprite& sprite,
                 const engine::gles3::PixelImage& picture) {
    // Copies the part common to sprite and picture, so a size mismatch crops instead of writing
    // outside the cell. The alpha is copied too, not blended.
    for (int y = 0; y < std::min(sprite.rect.w, picture.height); ++y) {
        for (int x = 0; x < std::min(sprite.rect.z, picture.width); ++x) {
            texture.At(sprite.rect.x + x, sprite.rect.y + y) = picture.At(x, y);
        }
    }
}

// ---------------------------------------------------------------------------- the atlas

std::shared_ptr<const engine::SpriteSheet>& InstalledSheet() {
    // Returned by reference so that InstallUiSheet can fill it in. It starts out empty, which is
    // how the first call is recognised.
    static std::shared_ptr<const engine::SpriteSheet> sheet;
    return sheet;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// The returned names are sprite keys, used both for the packing request and for finding the cell
// to paint. TreeType::None gives an empty string.
std::string TreeIconName(TreeType type) {
    switch (type) {
    case TreeType::Money:
        return "plant_money";
    case TreeType::Apple:
        return "plant_apple";
    case TreeType::Diamond:
        return "plant_diamond";
    case TreeType::Eggplant:
        return "plant_eggplant";
    case TreeType::Tomato:
        return "plant_tomato";
    case TreeType::Peach:
        return "plant_peach";
    case TreeType::None:
        break;
    }
    return {};
}

std::string ToolIconName(ArmType tool) {
    switch (tool) {
    case ArmType::WaterPipe:
        return "tool_water";
    case ArmType::SawBlade:
        return "tool_saw";
    case ArmType::VacuumPipe:
        return "tool_vacuum";
    case ArmType::None:
        break;
    }
    return {};
}

std::shared_ptr<const engine::SpriteSheet> InstallUiSheet() {
    // Packing happens at the first call only; later calls reuse the same sheet, so sprite
    // rectangles stay put. The texture check and SetCurrent still run every time.
    std::shared_ptr<const engine::SpriteSheet>& installed = InstalledSheet();
    if (!installed) {
        std::vector<engine::SpriteRequest> requests;
        for (const Shape& shape : Shapes()) {
            // Wrapping the name in std::string compares the characters; two plain pointers would
            // compare addresses. Among the shapes, the flag is true for the coin alone.
            requests.push_back(
                {shape.name, shape.size, shape.border, shape.name == std::string(sprites::COIN)});
        }
        for (const FontIcon& icon : FONT_ICONS) {
            requests.push_back({icon.name, {ICON_CELL, ICON_CELL}, glm::vec4(0.0f)});
        }
        for (TreeType type : TREE_TYPES) {
            requests.push_back({TreeIconName(type), {MESH_CELL, MESH_CELL}, glm::vec4(0.0f), true});
        }
        for (ArmType tool : TOOLS) {
            requests.push_back({ToolIconName(tool), {MESH_CELL, MESH_CELL}, glm::vec4(0.0f), true});
        }
        std::vector<std::string> errors;
        auto sheet = engine::SpriteSheet::Pack(ATLAS_TEXTURE, ATLAS_SIZE, requests, ATLAS_PADDING, &errors);
        if (!sheet) {
            // The declarations above are this file's own: a failure is a programmer's error.
            engine::Log::Error("the UI atlas cannot be packed: " + errors.front());
            std::abort();
        }
        sheet->SetInlineIcons({sprites::DOLLAR, sprites::COIN, sprites::DROP, sprites::TREE, sprites::GEAR});
        installed = sheet;
    }
    // Checked separately from the sheet, so the texture is registered again if it is no longer
    // found. Its pixels are allocated later, in PaintUiAtlas.
    if (!engine::Textures::Find(ATLAS_TEXTURE)) {
        engine::Textures::Register(engine::Texture::Create(ATLAS_TEXTURE, ATLAS_SIZE, false));
    }
    engine::SpriteSheet::SetCurrent(installed);
    return installed;
}

AtlasTimes PaintUiAtlas(engine::gles3::Gles3Renderer& renderer, const SceneAssets& assets) {
    AtlasTimes times;
    const auto start = std::chrono::steady_clock::now();
    // Has to come first: it makes sure that both the sheet and the registered texture looked up on
    // the next line exist.
    const std::shared_ptr<const engine::SpriteSheet> sheet = InstallUiSheet();
    std::shared_ptr<engine::Texture> texture = engine::Textures::Find(ATLAS_TEXTURE);
    texture->AllocatePixels();
    for (const Shape& shape : Shapes()) {
        // Find is dereferenced without a test here and below, which relies on every painted name
        // having been requested in InstallUiSheet.
        PaintShape(*texture, *sheet->Find(shape.name), shape);
    }
    const std::shared_ptr<const engine::Font> iconFont = engine::Font::Load(ICON_FONT_PATH);
    // stb_truetype keeps a pointer into the font's data and makes no copy, so iconFont must stay
    // alive as long as this is used.
    stbtt_fontinfo font{};
    if (iconFont && !iconFont->IsFallback() && !iconFont->Data().empty() &&
        stbtt_InitFont(&font, iconFont->Data().data(), iconFont->FaceOffset()) != 0) {
        std::vector<unsigned char> scratch;
        for (const FontIcon& icon : FONT_ICONS) {
            PaintGlyph(*texture, font, *sheet->Find(icon.name), icon.codepoint, 4.0f, glm::vec3(1.0f),
                       scratch);
        }
        // Painted over the finished coin in a darker gold. If the font cannot be read, the coin
        // stays without its sign as well.
        PaintGlyph(*texture, font, *sheet->Find(sprites::COIN), U'\uF155', 26.0f, {0.72f, 0.44f, 0.04f},
                   scratch);
    } else {
        engine::Log::Warning(std::string("the icon font ") + ICON_FONT_PATH +
                             " cannot be read; the icons stay blank");
    }
    times.shapesMs = MillisecondsSince(start);

    const auto meshStart = std::chrono::steady_clock::now();
    // The library copies the pictures are made from, dressed as the field's trees are.
    for (const auto& tree : assets.field.trees) {
        // The result is not needed yet: the copies must exist before ApplyLook runs, so that
        // TreeMeshes and ToolMeshes pick up the dressed colours afterwards.
        engine::Templates::Library(tree.templateName);
    }
    engine::Templates::Library(assets.arm.tipTemplate);
    if (engine::World* world = engine::World::Current()) {
        ApplyLook(*world);
    }
    engine::gles3::MeshIconPainter painter(renderer.Meshes());
    // Trees a little from above and in front.
    const glm::vec3 treeView{0.35f, -0.45f, 1.0f};
    auto toolView = [](ArmType tool) {
        // The blade from nearly above, so it reads as a round saw; the hoses from the side.
        return tool == ArmType::SawBlade ? glm::vec3(0.15f, -1.0f, 0.35f) : glm::vec3(1.0f, -0.7f, 0.6f);
    };
    // One pass for all nine pictures: the trees, then the tools.
    std::vector<engine::gles3::MeshIconPainter::Request> requests;
    // Runs parallel to requests: names[i] is the sprite for requests[i], so the two must be
    // extended together.
    std::vector<std::string> names;
    for (TreeType type : TREE_TYPES) {
        const auto recipe = std::find_if(assets.field.trees.begin(), assets.field.trees.end(),
                                         [type](const auto& tree) { return tree.type == type; });
        // A tree type without a recipe in the field adds neither a request nor a name, so its cell
        // is not painted and the two lists stay aligned.
        if (recipe != assets.field.trees.end()) {
            requests.push_back({TreeMeshes(recipe->templateName), treeView});
            names.push_back(TreeIconName(type));
        }
    }
    for (ArmType tool : TOOLS) {
        requests.push_back({ToolMeshes(assets.arm.tipTemplate, tool), toolView(tool)});
        names.push_back(ToolIconName(tool));
    }
    const std::vector<engine::gles3::PixelImage> pictures =
        painter.PaintAll(requests, {MESH_CELL, MESH_CELL});
    // Relies on PaintAll returning the pictures in the order of the requests.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        CopyPicture(*texture, *sheet->Find(names[i]), pictures[i]);
    }
    times.meshesMs = MillisecondsSince(meshStart);
    // Comes after the last write, so the change it reports covers the shapes, glyphs and mesh
    // pictures together.
    texture->MarkChanged();
    return times;
}

} // namespace harvest::content
