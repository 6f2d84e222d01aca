#pragma once
// GlyphAtlas: one single-channel texture holding every rasterised character the UI shows, so
// that all text (and the solid UI shapes beside it) draws from one texture in one batch.
//
// Characters are rasterised on first use with stb_truetype from the font's own file, at a whole
// number of pixels per em, and packed on shelves. The atlas keeps them for the rest of the run,
// so steady frames upload nothing. When the texture is full, Find reports it (Full()) and the
// caller draws what it has, calls Reset, and goes on.
//
// Requires the renderer's GL context to be current for every call, the destructor included.
//
// GlyphAtlas DOES NOT lay out text (TextLayout does) or draw.
#include "engine/render/gles3/GlApi.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Font;
}

namespace engine::gles3 {

struct AtlasGlyph {
    // The bitmap's box around the pen on the baseline, in pixels, y up: left, bottom, right, top.
    glm::vec4 box{0.0f};
    glm::vec2 uvMin{0.0f}; // texture coordinates of the box's lower-left corner
    glm::vec2 uvMax{0.0f};
    bool empty = true; // nothing to draw (a space, or a character the font lacks)
};

class GlyphAtlas {
public:
    static constexpr int SIZE = 1024;      // texels along each side
    static constexpr int MAX_PIXELS = 160; // larger sizes are rasterised at this and scaled up

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    GLuint Texture() const { return _texture; }
    // The glyph of `codepoint` rasterised at `pixels` per em (1..MAX_PIXELS), rasterising it now if
    // needed. nullptr when the atlas is full (see Full) or the font cannot be rasterised.
    const AtlasGlyph* Find(const std::shared_ptr<const Font>& font, char32_t codepoint, int pixels);
    bool Full() const { return _full; }
    // Forgets every glyph (their texture coordinates become invalid).
    void Reset();
    std::size_t GlyphCount() const { return _glyphs.size(); }

private:
    struct FontEntry;
    std::size_t EntryFor(const std::shared_ptr<const Font>& font);

    GLuint _texture = 0;
    std::vector<std::unique_ptr<FontEntry>> _fonts;
    std::unordered_map<std::uint64_t, AtlasGlyph> _glyphs;
    int _shelfX = 1;
    int _shelfY = 1;
    int _shelfHeight = 0;
    bool _full = false;
    std::vector<unsigned char> _scratch;
};

} // namespace engine::gles3
