#pragma once
// TextLayout: rich-text runs placed on lines with a font's real metrics.
//
// Coordinates are canvas units with y up and the origin at the top-left of the text block:
// line 0's top is at y = 0 and the block extends down to y = -height. A glyph's position is its
// pen position on the baseline (after kerning, voffset included); a sprite's is its box's
// lower-left corner. Lines break at '\n' only: a label does not wrap.
//
// Line metrics: a line is as tall as the tallest line height (ascent - descent + gap) among the
// sizes used on it, its baseline lies the largest ascent below its top. An empty line is as tall
// as the size in effect there. Sprite boxes are squares as wide and tall as the line height of
// their size, standing on the descender line. Kerning applies between neighbouring characters of
// the same size. Control characters other than '\n' take no room.
#include "engine/ui/RichText.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Font;

struct TextGlyph {
    char32_t codepoint = 0;
    glm::vec2 position{0.0f};
    float size = 0.0f;
    float advance = 0.0f;
    int line = 0;
    bool hasColor = false;
    glm::vec4 color{1.0f};
};

struct TextSprite {
    int index = -1;
    glm::vec2 position{0.0f};
    float side = 0.0f;
    int line = 0;
    bool hasColor = false;
    glm::vec4 color{1.0f};
};

struct TextLine {
    float width = 0.0f; // the pen's end; never negative
    float height = 0.0f;
    float ascent = 0.0f;
    float top = 0.0f;      // y of the line's top
    float baseline = 0.0f; // y of its baseline
};

struct TextLayout {
    std::vector<TextGlyph> glyphs;
    std::vector<TextSprite> sprites;
    std::vector<TextLine> lines;
    float width = 0.0f;  // the widest line: the preferred width
    float height = 0.0f; // all lines: the preferred height

    // Lays out `runs`; `baseSize` sizes empty lines of a text that has no runs.
    static TextLayout Build(const std::vector<RichTextRun>& runs, const Font& font, float baseSize);
    // The same into `out`, replacing what it held (its storage is reused).
    static void Build(const std::vector<RichTextRun>& runs, const Font& font, float baseSize,
                      TextLayout& out);
};

} // namespace engine
