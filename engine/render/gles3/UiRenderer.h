#pragma once
// UiRenderer: draws the canvases over the 3D view, in the drawing order Canvas::CollectGraphics
// gives (root canvases by sort order, children over parents, later siblings on top).
//
// Images draw their colour (times TransitionColor and their material's colour), with the alpha
// of the canvas groups above. An image whose material's shader declares a hole mask
// (ImageEffects.h) covers the whole screen, whatever its rectangle, except a circle round the
// image's centre.
// An image with a sprite draws that region of the current sprite sheet's texture (SpriteSheet.h,
// Texture.h) tinted by its colour, sliced and filled as the image says (ImageGeometry.h; the
// radial fill is cut per pixel); a sprite the sheet lacks, or a sheet whose texture has no
// pixels, draws as a rounded rectangle of its colour; no sprite, a plain rectangle. Labels draw
// their laid-out glyphs from the glyph atlas and their inline icons from the sprite sheet.
// Everything goes into one vertex stream drawn with two textures (glyphs, sprites), so a whole UI
// is one draw call unless the glyph atlas fills up mid-frame. The sprite texture is uploaded
// again whenever its Version changes.
//
// Requires the renderer's GL context to be current for every call, the destructor included.
//
// UiRenderer DOES NOT lay out (the canvases do, in CollectGraphics), clip, or draw anything of a
// graphic whose alpha is 0.
#include "engine/render/gles3/FrameStats.h"
#include "engine/render/gles3/GlyphAtlas.h"
#include "engine/render/gles3/ShaderProgram.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageGeometry.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Image;
class Label;
class Font;
class SpriteSheet;
class Texture;
} // namespace engine

namespace engine::gles3 {

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Valid() const { return _program.Valid(); }
    // Draws every visible graphic into the bound framebuffer, which spans `screenSize` pixels of
    // UI space (engine::Screen).
    void Draw(glm::vec2 screenSize, FrameStats& stats);
    GlyphAtlas& Atlas() { return _atlas; }
    // The texture of the current sprite sheet, uploaded if its pixels changed, with that sheet;
    // nullptr (and texture 0) while there is none with pixels. Other passes draw sprites from it.
    const SpriteSheet* SpriteTexture(GLuint* texture);

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec4 shape; // local x, y from the shape's centre; half width, half height
        glm::vec4 style; // corner radius or fill amount, mode, fill direction, unused
    };
    struct Quad {
        glm::vec2 min, max; // in the graphic's own units
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        glm::vec4 color{1.0f};
        float radius = 0.0f;
        enum class Mode { Shape, Text, CircleHole, Sprite, RadialSprite } mode = Mode::Shape;
        // Sprites: the shape's centre and half size (the image's area, for the radial cut), and
        // the radial fill's direction (1 counter-clockwise).
        glm::vec2 shapeCentre{0.0f}, shapeHalf{0.0f};
        float reverse = 0.0f;
    };

    void AddImage(const GraphicEntry& entry, const Image& image, glm::vec2 screenSize);
    void AddLabel(const GraphicEntry& entry, const Label& label, glm::vec2 screenSize, FrameStats& stats);
    // The glyph of `codepoint`, flushing and restarting the atlas once if it is full.
    const AtlasGlyph* Glyph(const std::shared_ptr<const Font>& font, char32_t codepoint, int pixels,
                            glm::vec2 screenSize, FrameStats& stats);
    void AddInlineIcons(const GraphicEntry& entry, const Label& label, glm::vec4 base);
    void AddQuad(const glm::mat4& toScreen, const Quad& quad);
    // The current sheet when its texture has pixels, uploading them if they changed.
    const SpriteSheet* SpriteTexture();
    void Flush(glm::vec2 screenSize, FrameStats& stats);

    ShaderProgram _program;
    GLint _screenSizeUniform = -1;
    GLint _atlasUniform = -1;
    GLuint _vertexArray = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    std::size_t _indexQuads = 0; // quads the index buffer covers
    GLint _spritesUniform = -1;
    GlyphAtlas _atlas;
    GLuint _spriteTexture = 0;
    const Texture* _uploaded = nullptr; // what _spriteTexture holds, at _uploadedVersion
    std::uint64_t _uploadedVersion = 0;
    std::vector<glm::u8vec4> _premultiplied;
    std::vector<ImageQuad> _imageQuads;
    std::vector<GraphicEntry> _entries;
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

} // namespace engine::gles3
