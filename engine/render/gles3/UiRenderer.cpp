/*
 * Turns the graphics collected from the canvases into screen-space quads and draws them blended
 * over the bound framebuffer. Draw walks the entries in order, AddImage and AddLabel build their
 * quads, AddQuad appends four vertices for each quad to _vertices, and Flush uploads and draws
 * what has gathered there. Depth testing is off, so the order of the quads in that list is the
 * painting order. Each vertex carries a mode and its place within the shape, which lets plain
 * shapes, glyphs and sprites share a batch.
 */
#include "engine/render/gles3/UiRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/Texture.h"
#include "engine/render/gles3/Shaders.h"
#include "engine/render/gles3/VertexLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::gles3 {
namespace {

// Corner radius of a sprite drawn as a rounded rectangle, in the image's own units.
float SpriteCornerRadius(const Rect& rect) {
    // A quarter of the shorter side, at most 32: a 200 x 80 image gets 20, a 400 x 300 one gets 32
    // and not 75. The absolute values keep the radius from going negative when a side is.
    return std::min(0.25f * std::min(std::abs(rect.width), std::abs(rect.height)), 32.0f);
}

} // namespace

UiRenderer::UiRenderer() : _program("ui", shaders::UI_VERTEX, shaders::UI_FRAGMENT) {
    _screenSizeUniform = _program.Uniform("uScreenSize");
    _atlasUniform = _program.Uniform("uAtlas");
    _spritesUniform = _program.Uniform("uSprites");
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    // The first number of each entry is the attribute's location, which has to agree with the
    // inputs of UI_VERTEX. Offsets follow the Vertex struct by themselves, but a changed field
    // type or size needs its entry changed too.
    constexpr VertexAttribute ATTRIBUTES[] = {
        {0, 2, GL_FLOAT, offsetof(Vertex, position)}, {1, 2, GL_FLOAT, offsetof(Vertex, uv)},
        {2, 4, GL_FLOAT, offsetof(Vertex, color)},    {3, 4, GL_FLOAT, offsetof(Vertex, shape)},
        {4, 4, GL_FLOAT, offsetof(Vertex, style)},
    };
    _vertexArray = CreateVertexArray(_vertexBuffer, _indexBuffer, ATTRIBUTES, sizeof(Vertex));

    glGenTextures(1, &_spriteTexture);
    glBindTexture(GL_TEXTURE_2D, _spriteTexture);
    // Only level 0 is ever filled, and GL's default minifying filter expects mipmaps, so without
    // this the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Flush binds this texture on every draw, even when no sheet was ever uploaded, so it starts
    // as one transparent texel.
    const glm::u8vec4 blank(0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &blank);
    glBindTexture(GL_TEXTURE_2D, 0);
}

UiRenderer::~UiRenderer() {
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteTextures(1, &_spriteTexture);
}

// Uploads replace the contents and keep the texture name, which this renderer goes on owning; the
// caller must not delete it.
const SpriteSheet* UiRenderer::SpriteTexture(GLuint* texture) {
    const SpriteSheet* sheet = SpriteTexture();
    *texture = sheet ? _spriteTexture : 0;
    return sheet;
}

const SpriteSheet* UiRenderer::SpriteTexture() {
    const SpriteSheet* sheet = SpriteSheet::Current().get();
    if (!sheet) {
        return nullptr;
    }
    const std::shared_ptr<Texture> texture = Textures::Find(sheet->TextureName());
    if (!texture || !texture->HasPixels()) {
        return nullptr;
    }
    // Both tests are needed: another texture may carry the same version number, and the same
    // texture may have new pixels. _uploaded is only compared, never followed, and does not keep
    // the texture alive.
    if (texture.get() != _uploaded || texture->Version() != _uploadedVersion) {
        // Premultiplied, so linear filtering never pulls the colour of transparent texels into
        // an edge; the shader divides it out again.
        const std::vector<glm::u8vec4>& pixels = texture->Pixels();
        _premultiplied.resize(pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const glm::u8vec4 p = pixels[i];
            const unsigned a = p.a;
            // Adding 127 before the division rounds to the nearest value: 201 at alpha 128 is
            // 100.89 and becomes 101, where plain integer division gives 100. Alpha 255 leaves a
            // channel unchanged, and the largest result is 255, so the cast loses nothing.
            _premultiplied[i] = {static_cast<unsigned char>((p.r * a + 127) / 255),
                                 static_cast<unsigned char>((p.g * a + 127) / 255),
                                 static_cast<unsigned char>((p.b * a + 127) / 255), p.a};
        }
        glBindTexture(GL_TEXTURE_2D, _spriteTexture);
        // The alignment is global GL state that another upload may have changed. Rows of four-byte
        // texels need no padding at 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Size().x, texture->Size().y, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, _premultiplied.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        _uploaded = texture.get();
        _uploadedVersion = texture->Version();
    }
    return sheet;
}

void UiRenderer::Draw(glm::vec2 screenSize, FrameStats& stats) {
    Canvas::CollectGraphics(_entries);
    _vertices.clear();
    for (const GraphicEntry& entry : _entries) {
        if (!entry.graphic || entry.alpha <= 0.0f) {
            continue;
        }
        // A graphic that is neither an image nor a label adds nothing.
        if (const auto* image = dynamic_cast<const Image*>(entry.graphic)) {
            AddImage(entry, *image, screenSize);
        } else if (const auto* label = dynamic_cast<const Label*>(entry.graphic)) {
            AddLabel(entry, *label, screenSize, stats);
        }
    }
    // Draws what is left; a full glyph atlas may already have caused earlier flushes in this
    // frame.
    Flush(screenSize, stats);
}

// Tries three cases in turn: a sprite that was found and has no hole mask, then a hole mask, then
// a plain or rounded rectangle.
void UiRenderer::AddImage(const GraphicEntry& entry, const Image& image, glm::vec2 screenSize) {
    glm::vec4 color = image.Color * image.TransitionColor;
    if (const auto& material = image.GetMaterial()) {
        color *= material->Color();
    }
    color.a *= entry.alpha;
    if (color.a <= 0.0f) {
        return;
    }
    const Rect& rect = entry.localRect;
    Quad quad;
    quad.min = rect.Min();
    quad.max = rect.Max();
    quad.color = color;
    // The rounded corners serve the fallback at the end, when a sprite is named but cannot be
    // found. The mask case overwrites this radius.
    quad.radius = image.ActiveSprite().empty() ? 0.0f : SpriteCornerRadius(rect);
    const glm::mat4& toScreen = image.GetTransform().LocalToWorldMatrix();
    const SpriteSheet* sheet = image.ActiveSprite().empty() ? nullptr : SpriteTexture();
    const Sprite* sprite = sheet ? sheet->Find(image.ActiveSprite()) : nullptr;
    const HoleMaskProperties* mask =
        image.GetMaterial() ? ImageEffects::HoleMaskOf(image.GetMaterial()->Shader()) : nullptr;
    if (sprite && !mask) {
        _imageQuads.clear();
        const Rect area = BuildImageQuads(image, *sprite, *sheet, rect, _imageQuads);
        const bool radial = image.Type == ImageType::Filled && image.Fill == FillMethod::Radial360;
        Quad piece;
        piece.color = color;
        piece.mode = radial ? Quad::Mode::RadialSprite : Quad::Mode::Sprite;
        // For a radial fill the radius slot carries the fill amount. An amount of 1.7 becomes 1,
        // while infinity and NaN become 0; clamp alone would let NaN through to the shader.
        piece.radius =
            radial ? std::clamp(std::isfinite(image.FillAmount) ? image.FillAmount : 0.0f, 0.0f, 1.0f) : 0.0f;
        piece.reverse = image.FillFromEnd ? 1.0f : 0.0f;
        // Every piece gets the centre and half size of the whole area, not its own, so a radial
        // cut sweeps once round the image and not once round each piece.
        piece.shapeCentre = area.Center();
        piece.shapeHalf = 0.5f * area.Size();
        for (const ImageQuad& q : _imageQuads) {
            piece.min = q.min;
            piece.max = q.max;
            piece.uvMin = {q.uvLeftTop.x, q.uvRightBottom.y}; // at min: left, bottom
            piece.uvMax = {q.uvRightBottom.x, q.uvLeftTop.y}; // at max: right, top
            AddQuad(toScreen, piece);
        }
        return;
    }
    if (mask) {
        // The mask covers the whole screen round the image's centre, whatever the image's own
        // rectangle (sized in pixels, it falls short on a scaled canvas), with a round hole of
        // the radius times half the maximum radius pixels (ImageEffects.h).
        const Material& material = *image.GetMaterial();
        const glm::vec2 centre = glm::vec2(toScreen * glm::vec4(rect.Center(), 0.0f, 1.0f));
        // Each half size reaches the farther screen edge plus one pixel. On an 800 x 600 screen a
        // centre of (200, 300) gives (601, 301), so the quad spans -401 to 801 and -1 to 601. It
        // must stay symmetric, since AddQuad takes the middle of the quad as the hole's centre.
        const glm::vec2 half = glm::max(glm::abs(centre), glm::abs(screenSize - centre)) + 1.0f;
        quad.min = centre - half;
        quad.max = centre + half;
        // A radius of 0.5 with a maximum of 400 gives a hole of 100 pixels; a negative radius
        // counts as 0.
        quad.radius =
            std::max(material.GetFloat(mask->radius), 0.0f) * material.GetFloat(mask->radiusMax) * 0.5f;
        quad.mode = Quad::Mode::CircleHole;
        // The corners are already in screen pixels, so the identity matrix keeps the image's
        // transform from being applied twice.
        AddQuad(glm::mat4(1.0f), quad);
        return;
    }
    AddQuad(toScreen, quad);
}

const AtlasGlyph* UiRenderer::Glyph(const std::shared_ptr<const Font>& font, char32_t codepoint, int pixels,
                                    glm::vec2 screenSize, FrameStats& stats) {
    const AtlasGlyph* glyph = _atlas.Find(font, codepoint, pixels);
    if (!glyph && _atlas.Full()) {
        // Draw what uses the old atlas contents, then start it afresh for the rest of the frame.
        Flush(screenSize, stats);
        // The flush has to come first: queued vertices hold coordinates into the old contents and
        // would show other glyphs after the reset. If the second lookup fails too, the caller
        // skips the glyph.
        _atlas.Reset();
        glyph = _atlas.Find(font, codepoint, pixels);
    }
    return glyph;
}

void UiRenderer::AddLabel(const GraphicEntry& entry, const Label& label, glm::vec2 screenSize,
                          FrameStats& stats) {
    glm::vec4 base = label.Color * label.TransitionColor;
    base.a *= entry.alpha;
    if (base.a <= 0.0f) {
        return;
    }
    const TextLayout& layout = label.Layout();
    const glm::mat4& toScreen = label.GetTransform().LocalToWorldMatrix();
    // Screen pixels per unit of the label's own space: glyphs are rasterised at their drawn size.
    const float pixelScale = glm::length(glm::vec2(toScreen[0]));
    const std::shared_ptr<const Font>& font = label.GetFont();
    // Tagged colours replace the label's colour; their alpha still fades with the label.
    auto colorOf = [&](bool hasColor, glm::vec4 tagged) {
        return hasColor ? glm::vec4(glm::vec3(tagged), tagged.a * base.a) : base;
    };

    for (const TextGlyph& g : layout.glyphs) {
        const float pixels = g.size * pixelScale;
        if (pixels < 0.5f) {
            continue;
        }
        const int atlasPixels = std::clamp(static_cast<int>(std::lround(pixels)), 1, GlyphAtlas::MAX_PIXELS);
        const AtlasGlyph* glyph = Glyph(font, g.codepoint, atlasPixels, screenSize, stats);
        // Skipping a glyph does not shift its neighbours, as their positions come from the layout.
        if (!glyph || glyph->empty) {
            continue;
        }
        // Converts the atlas box back to label units. Size 20 at scale 1.5 is rasterised at 30
        // pixels, so a 12-texel box spans 8 units and covers 12 screen pixels again. Above
        // MAX_PIXELS the glyph is stretched to its size instead.
        const float unitsPerTexel = g.size / static_cast<float>(atlasPixels);
        const glm::vec2 pen = label.LineOrigin(entry.localRect, g.line) + g.position;
        Quad quad;
        quad.min = pen + glm::vec2(glyph->box.x, glyph->box.y) * unitsPerTexel;
        quad.max = pen + glm::vec2(glyph->box.z, glyph->box.w) * unitsPerTexel;
        quad.uvMin = glyph->uvMin;
        quad.uvMax = glyph->uvMax;
        quad.color = colorOf(g.hasColor, g.color);
        quad.mode = Quad::Mode::Text;
        AddQuad(toScreen, quad);
    }
    AddInlineIcons(entry, label, base);
}

void UiRenderer::AddInlineIcons(const GraphicEntry& entry, const Label& label, glm::vec4 base) {
    const TextLayout& layout = label.Layout();
    if (layout.sprites.empty()) {
        return;
    }
    const SpriteSheet* sheet = label.ActiveSprites();
    if (!sheet || sheet != SpriteTexture()) {
        return; // only the current sheet's texture is bound
    }
    const glm::mat4& toScreen = label.GetTransform().LocalToWorldMatrix();
    for (const TextSprite& s : layout.sprites) {
        const Sprite* sprite = sheet->InlineIcon(s.index);
        if (!sprite || s.side <= 0.0f) {
            continue;
        }
        // The icon fills most of its line-high box, in its own proportions.
        const glm::vec2 size(sprite->Size());
        // The longer side fills 0.9 of the box: a 64 x 32 icon in a box of side 20 is drawn 18 x
        // 9.
        const float fit = 0.9f * s.side / std::max(size.x, size.y);
        const glm::vec2 extent = size * fit;
        const glm::vec2 centre =
            label.LineOrigin(entry.localRect, s.line) + s.position + glm::vec2(0.5f * s.side);
        const glm::vec4 uv = sheet->Uv(*sprite);
        Quad quad;
        quad.min = centre - 0.5f * extent;
        quad.max = centre + 0.5f * extent;
        // As in AddImage, the quad's min takes the left and bottom coordinates and its max the
        // right and top.
        quad.uvMin = {uv.x, uv.w};
        quad.uvMax = {uv.z, uv.y};
        quad.color = s.hasColor ? glm::vec4(glm::vec3(s.color), s.color.a * base.a) : base;
        // A coloured icon keeps its own colours, so the tint turns white and only the alpha is
        // kept for fading.
        if (sprite->colored) {
            quad.color = glm::vec4(1.0f, 1.0f, 1.0f, quad.color.a);
        }
        quad.mode = Quad::Mode::Sprite;
        quad.shapeCentre = centre;
        quad.shapeHalf = 0.5f * extent;
        AddQuad(toScreen, quad);
    }
}

void UiRenderer::AddQuad(const glm::mat4& toScreen, const Quad& quad) {
    const bool sprite = quad.mode == Quad::Mode::Sprite || quad.mode == Quad::Mode::RadialSprite;
    const glm::vec2 centre = sprite ? quad.shapeCentre : 0.5f * (quad.min + quad.max);
    const glm::vec2 half = sprite ? quad.shapeHalf : 0.5f * glm::abs(quad.max - quad.min);
    // The corners go round the rectangle from min, as the index pattern in Flush expects; another
    // order would break the two triangles apart.
    const glm::vec2 corners[4] = {quad.min, {quad.max.x, quad.min.y}, quad.max, {quad.min.x, quad.max.y}};
    const glm::vec2 uvs[4] = {
        quad.uvMin, {quad.uvMax.x, quad.uvMin.y}, quad.uvMax, {quad.uvMin.x, quad.uvMax.y}};
    // The mode travels as the enum's number, 0 for Shape to 4 for RadialSprite, so reordering the
    // enum changes what the shader receives.
    const glm::vec4 style{quad.radius, static_cast<float>(quad.mode), quad.reverse, 0.0f};
    for (int i = 0; i < 4; ++i) {
        // Transforming here and not in the shader lets graphics with different matrices share one
        // draw call. The shape coordinates stay in untransformed units: the first corner of a quad
        // from (0, 0) to (100, 40) gets (-50, -20, 50, 20).
        const glm::vec4 screen = toScreen * glm::vec4(corners[i], 0.0f, 1.0f);
        _vertices.push_back(
            {glm::vec2(screen), uvs[i], quad.color, glm::vec4(corners[i] - centre, half), style});
    }
}

void UiRenderer::Flush(glm::vec2 screenSize, FrameStats& stats) {
    const std::size_t quads = _vertices.size() / 4;
    if (quads == 0 || !_program.Valid()) {
        _vertices.clear();
        return;
    }
    // The element buffer binding belongs to the vertex array, so this must precede the index
    // upload below, which would otherwise alter whichever array was bound.
    glBindVertexArray(_vertexArray);
    if (quads > _indexQuads) {
        // The index pattern only grows: two triangles per quad, shared by every later frame.
        std::size_t capacity = std::max<std::size_t>(_indexQuads * 2, 256);
        // From an empty buffer, 300 quads raise the capacity from 256 to 512, which makes 3072
        // indices.
        while (capacity < quads) {
            capacity *= 2;
        }
        _indices.clear();
        for (std::uint32_t q = 0; q < capacity; ++q) {
            const std::uint32_t v = q * 4;
            // Quad 2 starts at vertex 8 and gives 8, 9, 10 and 8, 10, 11.
            _indices.insert(_indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(_indices.size() * sizeof(std::uint32_t)), _indices.data(),
                     GL_STATIC_DRAW);
        _indexQuads = capacity;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    // None of this state is restored afterwards, so later passes have to set their own;
    // ShadowMap::BeginDepthPass, for one, turns depth writes back on before it clears.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The alpha channel has its own factors so that coverage adds up: 0.5 drawn over 0.5 leaves
    // 0.75, where the colour factors would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program.Id());
    glUniform2f(_screenSizeUniform, screenSize.x, screenSize.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlas.Texture());
    glUniform1i(_atlasUniform, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _spriteTexture);
    glUniform1i(_spritesUniform, 1);
    glActiveTexture(GL_TEXTURE0);
    // The index buffer may cover more quads than are queued, so the count comes from this batch.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    ++stats.uiDrawCalls;
    stats.uiQuads += static_cast<int>(quads);
    glBindVertexArray(0);
    // Flush can run again within the same frame, and quads left here would be drawn twice.
    _vertices.clear();
}

} // namespace engine::gles3
