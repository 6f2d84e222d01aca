/*
 * Find drives everything here: EntryFor turns the font into a small index, that index joins size
 * and character in a map key, and on a miss the character is rasterised into scratch memory, given
 * a place on the current shelf and copied into the texture. The returned pointers refer to map
 * entries, which later insertions do not move, so they hold until Reset or destruction. Reset
 * empties the map and shelves but keeps the font list.
 */
#include "engine/render/gles3/GlyphAtlas.h"

#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>

namespace engine::gles3 {

// A font as stb_truetype sees it. The stb functions are compiled once, with the font metrics of
// engine/ui/Font.cpp; this only keeps its own view of the same bytes.
struct GlyphAtlas::FontEntry {
    std::shared_ptr<const Font> font; // kept alive while its glyphs are in use
    // Points into the font's bytes rather than copying them, so it is good only while the font
    // above lives.
    stbtt_fontinfo info{};
    bool usable = false;
};

GlyphAtlas::GlyphAtlas() {
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    std::vector<unsigned char> blank(static_cast<std::size_t>(SIZE) * SIZE, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, SIZE, SIZE, 0, GL_RED, GL_UNSIGNED_BYTE, blank.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

GlyphAtlas::~GlyphAtlas() {
    if (_texture) {
        glDeleteTextures(1, &_texture);
    }
}

// Matches by pointer, not by content. The index becomes part of each glyph key, so entries must
// not be removed or reordered while glyphs are cached. An unusable font gets an entry too, so its
// setup is not tried again.
std::size_t GlyphAtlas::EntryFor(const std::shared_ptr<const Font>& font) {
    for (std::size_t i = 0; i < _fonts.size(); ++i) {
        if (_fonts[i]->font == font) {
            return i;
        }
    }
    auto entry = std::make_unique<FontEntry>();
    entry->font = font;
    entry->usable = !font->IsFallback() && !font->Data().empty() &&
                    stbtt_InitFont(&entry->info, font->Data().data(), font->FaceOffset()) != 0;
    _fonts.push_back(std::move(entry));
    return _fonts.size() - 1;
}

void GlyphAtlas::Reset() {
    _glyphs.clear();
    _shelfX = 1;
    _shelfY = 1;
    _shelfHeight = 0;
    _full = false;
}

const AtlasGlyph* GlyphAtlas::Find(const std::shared_ptr<const Font>& font, char32_t codepoint, int pixels) {
    if (!font) {
        return nullptr;
    }
    pixels = std::clamp(pixels, 1, MAX_PIXELS);
    const std::size_t fontIndex = EntryFor(font);
    FontEntry* entry = _fonts[fontIndex].get();
    // Built after the clamp, so sizes 160 and 200 share one glyph. Font 1 at 32 pixels with 'A'
    // (0x41) gives 0x10020000041.
    const std::uint64_t key = (static_cast<std::uint64_t>(fontIndex) << 40) |
                              (static_cast<std::uint64_t>(pixels) << 24) |
                              static_cast<std::uint64_t>(codepoint & 0xFFFFFFu);
    if (auto found = _glyphs.find(key); found != _glyphs.end()) {
        return &found->second;
    }
    if (!entry->usable) {
        return nullptr;
    }
    AtlasGlyph glyph;
    const float scale = stbtt_ScaleForMappingEmToPixels(&entry->info, static_cast<float>(pixels));
    const int index = stbtt_FindGlyphIndex(&entry->info, static_cast<int>(codepoint));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (index != 0) {
        stbtt_GetGlyphBitmapBox(&entry->info, index, scale, scale, &x0, &y0, &x1, &y1);
    }
    const int w = x1 - x0;
    const int h = y1 - y0;
    // Blank glyphs are cached as well and returned non-null with `empty` set, which tells them
    // apart from a failure.
    if (index == 0 || w <= 0 || h <= 0) {
        return &_glyphs.emplace(key, glyph).first->second;
    }
    // Shelf packing with a texel of padding so neighbours never bleed under linear filtering.
    if (_shelfX + w + 1 > SIZE) {
        // At shelf x 1000 a glyph 30 wide would need 1031 texels, so a new shelf starts; one at y
        // 1 with height 20 is followed by one at y 22.
        _shelfX = 1;
        _shelfY += _shelfHeight + 1;
        _shelfHeight = 0;
    }
    // Nothing is cached on this path, so the same glyph can be asked for again after Reset.
    if (_shelfY + h + 1 > SIZE || w + 2 > SIZE) {
        _full = true;
        return nullptr;
    }
    const int x = _shelfX;
    const int y = _shelfY;
    _shelfX += w + 1;
    _shelfHeight = std::max(_shelfHeight, h);

    _scratch.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    stbtt_MakeGlyphBitmap(&entry->info, _scratch.data(), w, h, w, scale, scale, index);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // Rows are packed tightly; at GL's default alignment of 4, a glyph 5 wide would be read with 8
    // bytes per row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RED, GL_UNSIGNED_BYTE, _scratch.data());

    // stb's rows run down from the top; the texture holds the bitmap's top row at texel row y.
    glyph.box = {static_cast<float>(x0), static_cast<float>(-y1), static_cast<float>(x1),
                 static_cast<float>(-y0)};
    const float inv = 1.0f / static_cast<float>(SIZE);
    // The lower-left corner takes the larger v because the bitmap's bottom row is stored last: a
    // 10 by 12 glyph at (1, 1) gets uvMin (1, 13) / 1024 and uvMax (11, 1) / 1024.
    glyph.uvMin = {static_cast<float>(x) * inv, static_cast<float>(y + h) * inv};
    glyph.uvMax = {static_cast<float>(x + w) * inv, static_cast<float>(y) * inv};
    glyph.empty = false;
    return &_glyphs.emplace(key, glyph).first->second;
}

} // namespace engine::gles3
