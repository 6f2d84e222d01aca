/*
 * Turns the frame's UI graphics into one list of textured quads and draws them in order with
 * blending. Draw collects the entries, AddImage and AddLabel convert each to quads, AddQuad
 * transforms those into screen-space vertices, and Flush uploads and draws what has gathered.
 * Glyph may call Flush in the middle of a label when the atlas is full, because queued vertices
 * hold coordinates into its current contents. Quads are appended in drawing order and no depth
 * test sorts them, so that order must be kept.
 */
#include "engine/render/gles3/UiRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/gles3/Shaders.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteSheet.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::gles3 {
namespace {

// Corner radius of a sprite drawn as a rounded rectangle, in the image's own units.
float SpriteCornerRadius(const Rect& rect) {
    // A quarter of the shorter side, at most 32: a 200 x 80 image gets 20, a 400 x 300 one would
    // get 75 and is held to 32. The absolute values keep a rectangle of negative size from giving
    // a negative radius.
    return std::min(0.25f * std::min(std::abs(rect.width), std::abs(rect.height)), 32.0f);
}

// The scene transition's mask: a material whose shader draws a circular hole from "_Radius"
// (1 open, 0 closed) and "_RadiusMax" (the screen's diagonal in pixels).
bool IsCircleMask(const Material& material) {
    return material.Shader().find("CircleMask") != std::string::npos;
}
int RadiusId() {
    // The static looks the id up on the first call only, so later images pay nothing for the name.
    static const int id = ShaderProperty::ToId("_Radius");
    return id;
}
int RadiusMaxId() {
    static const int id = ShaderProperty::ToId("_RadiusMax");
    return id;
}

} // namespace

UiRenderer::UiRenderer() : _program("ui", shaders::kUiVertex, shaders::kUiFragment) {
    _screenSizeUniform = _program.Uniform("uScreenSize");
    _atlasUniform = _program.Uniform("uAtlas");
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // The vertex array object remembers this index buffer binding, so Flush needs only to bind the
    // array. The GL_ARRAY_BUFFER binding is not remembered itself; each glVertexAttribPointer call
    // below captures it, so the vertex buffer must be bound before them.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto attribute = [stride](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, uv));
    attribute(2, 4, offsetof(Vertex, color));
    attribute(3, 4, offsetof(Vertex, shape));
    attribute(4, 2, offsetof(Vertex, style));
    // The vertex array is unbound first, so that later buffer bindings elsewhere cannot alter what
    // it recorded.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    _iconFont = Font::Load(SpriteSheet::kIconFontPath);
}

UiRenderer::~UiRenderer() {
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
}

void UiRenderer::Draw(glm::vec2 screenSize, FrameStats& stats) {
    Canvas::CollectGraphics(_entries);
    _vertices.clear();
    // A graphic that is neither an Image nor a Label adds no quads.
    for (const GraphicEntry& entry : _entries) {
        if (!entry.graphic || entry.alpha <= 0.0f) {
            continue;
        }
        if (const auto* image = dynamic_cast<const Image*>(entry.graphic)) {
            AddImage(entry, *image, screenSize);
        } else if (const auto* label = dynamic_cast<const Label*>(entry.graphic)) {
            AddLabel(entry, *label, screenSize, stats);
        }
    }
    Flush(screenSize, stats);
}

void UiRenderer::AddImage(const GraphicEntry& entry, const Image& image, glm::vec2 screenSize) {
    glm::vec4 color = image.Color * image.TransitionColor;
    if (const auto& material = image.GetMaterial()) {
        color *= material->Color();
    }
    // The canvas groups' alpha comes in last, and an image that ends up fully transparent costs no
    // vertices.
    color.a *= entry.alpha;
    if (color.a <= 0.0f) {
        return;
    }
    const Rect& rect = entry.localRect;
    Quad quad;
    quad.min = rect.Min();
    quad.max = rect.Max();
    quad.color = color;
    quad.radius = image.ActiveSprite().empty() ? 0.0f : SpriteCornerRadius(rect);
    // World units of a UI transform are taken as screen pixels here, with no camera in between.
    const glm::mat4& toScreen = image.GetTransform().LocalToWorldMatrix();
    if (const auto& material = image.GetMaterial(); material && IsCircleMask(*material)) {
        // The mask covers the whole screen round the image's centre, whatever the image's own
        // rectangle (sized in pixels, it falls short on a scaled canvas), with a round hole of
        // "_Radius" x half of "_RadiusMax" (the screen's diagonal) pixels: at 1 the hole reaches
        // the corners, at 0 the screen is covered.
        const glm::vec2 centre = glm::vec2(toScreen * glm::vec4(rect.Center(), 0.0f, 1.0f));
        // On each axis the quad must reach the farther screen edge, plus a pixel against rounding.
        // On a 1920 x 1080 screen with the centre at (600, 540), the half size is (1321, 541).
        const glm::vec2 half = glm::max(glm::abs(centre), glm::abs(screenSize - centre)) + 1.0f;
        quad.min = centre - half;
        quad.max = centre + half;
        // With "_Radius" 0.5 and a diagonal of 2200 the hole is 550 pixels. A negative "_Radius"
        // counts as closed.
        quad.radius =
            std::max(material->GetFloat(RadiusId()), 0.0f) * material->GetFloat(RadiusMaxId()) * 0.5f;
        quad.circleHole = true;
        // The corners are already in screen pixels, so the image's own matrix must not be applied
        // again.
        AddQuad(glm::mat4(1.0f), quad);
        return;
    }
    AddQuad(toScreen, quad);
}

const AtlasGlyph* UiRenderer::Glyph(const std::shared_ptr<const Font>& font, char32_t codepoint, int pixels,
                                    glm::vec2 screenSize, FrameStats& stats) {
    // Null with room left in the atlas means that emptying it would not help, so null goes back to
    // the caller, which skips the glyph. The same happens if the single retry fails, so this
    // cannot loop.
    const AtlasGlyph* glyph = _atlas.Find(font, codepoint, pixels);
    if (!glyph && _atlas.Full()) {
        // Draw what uses the old atlas contents, then start it afresh for the rest of the frame.
        Flush(screenSize, stats);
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
        // The tag's alpha is multiplied by the faded base alpha: a tag at 0.5 in a label at 0.5
        // draws at 0.25.
        return hasColor ? glm::vec4(glm::vec3(tagged), tagged.a * base.a) : base;
    };

    for (const TextGlyph& g : layout.glyphs) {
        const float pixels = g.size * pixelScale;
        // Text under half a pixel is dropped; from 0.5 up, rounding gives at least 1.
        if (pixels < 0.5f) {
            continue;
        }
        const int atlasPixels = std::clamp(static_cast<int>(std::lround(pixels)), 1, GlyphAtlas::kMaxPixels);
        const AtlasGlyph* glyph = Glyph(font, g.codepoint, atlasPixels, screenSize, stats);
        if (!glyph || glyph->empty) {
            continue;
        }
        // Converts atlas texels back to label units, undoing the rounding and clamping above. A
        // glyph of size 24 at scale 1.5 is rasterised at 36 pixels, so one texel is 0.667 units.
        // One larger than kMaxPixels keeps its laid-out size and is simply stretched.
        const float unitsPerTexel = g.size / static_cast<float>(atlasPixels);
        const glm::vec2 pen = label.LineOrigin(entry.localRect, g.line) + g.position;
        Quad quad;
        // The glyph's box is measured in texels from the pen position, so it is scaled before
        // being added.
        quad.min = pen + glm::vec2(glyph->box.x, glyph->box.y) * unitsPerTexel;
        quad.max = pen + glm::vec2(glyph->box.z, glyph->box.w) * unitsPerTexel;
        quad.uvMin = glyph->uvMin;
        quad.uvMax = glyph->uvMax;
        quad.color = colorOf(g.hasColor, g.color);
        quad.text = true;
        AddQuad(toScreen, quad);
    }

    if (!label.Sprites) {
        return;
    }
    for (const TextSprite& s : layout.sprites) {
        const SpriteSheet::Entry* sheetEntry = label.Sprites->Find(s.index);
        const float pixels = s.side * pixelScale * 0.8f; // the icon fills most of its box
        if (!sheetEntry || sheetEntry->icon == 0 || pixels < 0.5f) {
            continue;
        }
        const int atlasPixels = std::clamp(static_cast<int>(std::lround(pixels)), 1, GlyphAtlas::kMaxPixels);
        const AtlasGlyph* glyph = Glyph(_iconFont, sheetEntry->icon, atlasPixels, screenSize, stats);
        if (!glyph || glyph->empty) {
            continue;
        }
        const float unitsPerTexel = s.side * 0.8f / static_cast<float>(atlasPixels);
        // The icon is centred by its own box, not placed from a pen as text is, so its font
        // metrics do not push it off centre. A side of 40 puts the centre 20 units in, and the
        // icon is rasterised for 32.
        const glm::vec2 extent =
            glm::vec2(glyph->box.z - glyph->box.x, glyph->box.w - glyph->box.y) * unitsPerTexel;
        const glm::vec2 centre =
            label.LineOrigin(entry.localRect, s.line) + s.position + glm::vec2(0.5f * s.side);
        Quad quad;
        quad.min = centre - 0.5f * extent;
        quad.max = centre + 0.5f * extent;
        quad.uvMin = glyph->uvMin;
        quad.uvMax = glyph->uvMax;
        quad.color = colorOf(s.hasColor, s.color);
        quad.text = true;
        AddQuad(toScreen, quad);
    }
}

// Appends four vertices going round the quad from `min`. Flush's index pattern depends on this
// order and on there being exactly four per quad. Each vertex also carries its offset from the
// centre and the half size, in the quad's units before the transform, so the radius must be in
// those units too.
void UiRenderer::AddQuad(const glm::mat4& toScreen, const Quad& quad) {
    const glm::vec2 centre = 0.5f * (quad.min + quad.max);
    const glm::vec2 half = 0.5f * glm::abs(quad.max - quad.min);
    const glm::vec2 corners[4] = {quad.min, {quad.max.x, quad.min.y}, quad.max, {quad.min.x, quad.max.y}};
    const glm::vec2 uvs[4] = {
        quad.uvMin, {quad.uvMax.x, quad.uvMin.y}, quad.uvMax, {quad.uvMin.x, quad.uvMax.y}};
    // The mode is 1 for text, 2 for the circular hole and 0 for a filled rectangle; text wins if
    // both flags are set.
    const glm::vec2 style{quad.radius, quad.text ? 1.0f : (quad.circleHole ? 2.0f : 0.0f)};
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 screen = toScreen * glm::vec4(corners[i], 0.0f, 1.0f);
        _vertices.push_back(
            {glm::vec2(screen), uvs[i], quad.color, glm::vec4(corners[i] - centre, half), style});
    }
}

void UiRenderer::Flush(glm::vec2 screenSize, FrameStats& stats) {
    const std::size_t quads = _vertices.size() / 4;
    // Dropping the vertices when the program is unusable keeps them from piling up from one flush
    // to the next.
    if (quads == 0 || !_program.Valid()) {
        _vertices.clear();
        return;
    }
    glBindVertexArray(_vertexArray);
    if (quads > _indexQuads) {
        // The index pattern only grows: two triangles per quad, shared by every later frame.
        std::size_t capacity = std::max<std::size_t>(_indexQuads * 2, 256);
        // Doubling makes rebuilds rare: 300 quads on a first flush take 256 to 512, and nothing is
        // rebuilt until a flush exceeds 512.
        while (capacity < quads) {
            capacity *= 2;
        }
        _indices.clear();
        for (std::uint32_t q = 0; q < capacity; ++q) {
            // Quad 1 starts at vertex 4 and becomes 4, 5, 6 and 4, 6, 7, sharing the diagonal.
            const std::uint32_t v = q * 4;
            _indices.insert(_indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(_indices.size() * sizeof(std::uint32_t)), _indices.data(),
                     GL_STATIC_DRAW);
        _indexQuads = capacity;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // Respecifying the whole store on each flush lets the driver supply new memory instead of
    // waiting for an earlier draw that still reads the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    // These states are left as set here, so a pass that follows must set the ones it relies on.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the
    // colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program.Id());
    glUniform2f(_screenSizeUniform, screenSize.x, screenSize.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlas.Texture());
    glUniform1i(_atlasUniform, 0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.uiQuads += static_cast<int>(quads);
    glBindVertexArray(0);
    // The next batch must start at vertex 0, where the shared index pattern begins; clearing keeps
    // the memory for it.
    _vertices.clear();
}

} // namespace engine::gles3
