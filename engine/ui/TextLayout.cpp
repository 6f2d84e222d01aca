/*
 * Turns rich-text runs into positioned glyphs, sprites and line metrics in two passes. The first
 * moves a pen through the runs, giving items their final x, a y relative to the baseline and a
 * line index. A baseline depends on the largest size in its line, so the second pass stacks the
 * finished lines downwards and shifts the items by their line's baseline.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>

namespace engine {
namespace {

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

} // namespace

TextLayout TextLayout::Build(const std::vector<RichTextRun>& runs, const Font& font, float baseSize) {
    TextLayout out;
    Build(runs, font, baseSize, out);
    return out;
}

void TextLayout::Build(const std::vector<RichTextRun>& runs, const Font& font, float baseSize, TextLayout& out) {
    out.glyphs.clear();
    out.sprites.clear();
    out.lines.clear();
    out.width = 0.0f;
    out.height = 0.0f;
    if (runs.empty()) {
        return;
    }
    // First pass: x positions and line metrics; y offsets hold each item's height above the
    // baseline until the lines' baselines are known.
    TextLine line;
    bool lineHasItems = false;
    float pen = 0.0f;
    char32_t previous = 0;
    float previousSize = -1.0f;
    int lineIndex = 0;
    float currentSize = baseSize;

    // Grows the line to the largest size placed on it. A run's voffset is not counted, so raised
    // text does not make a line taller.
    const auto use = [&](float size) {
        line.ascent = std::max(line.ascent, font.Ascent() * size);
        line.height = std::max(line.height, font.LineHeight() * size);
        lineHasItems = true;
    };
    // Closes the line and resets pen and kerning. A line without glyphs or sprites, even one
    // holding spaces, takes its metrics from the run being read, so blank lines keep a height.
    const auto endLine = [&] {
        if (!lineHasItems) {
            line.ascent = font.Ascent() * currentSize;
            line.height = font.LineHeight() * currentSize;
        }
        line.width = std::max(pen, 0.0f);
        out.lines.push_back(line);
        line = TextLine{};
        lineHasItems = false;
        pen = 0.0f;
        previous = 0;
        ++lineIndex;
    };

    for (const RichTextRun& run : runs) {
        currentSize = run.size;
        switch (run.kind) {
        case RichTextKind::Text:
            for (std::size_t i = 0; i < run.text.size();) {
                const char32_t cp = DecodeUtf8(run.text, i);
                if (cp == U'\n') {
                    endLine();
                    continue;
                }
                if (IsControl(cp)) {
                    continue;
                }
                // Zero means no left neighbour: a line start, or just after a sprite or space.
                // Skipped control characters leave it alone, so kerning reaches across them.
                if (previous != 0 && previousSize == run.size) {
                    pen += font.Kerning(previous, cp) * run.size;
                }
                TextGlyph glyph;
                glyph.codepoint = cp;
                glyph.position = {pen, run.voffset};
                glyph.size = run.size;
                glyph.advance = font.Advance(cp) * run.size;
                glyph.line = lineIndex;
                glyph.hasColor = run.hasColor;
                glyph.color = run.color;
                out.glyphs.push_back(glyph);
                use(run.size);
                pen += glyph.advance;
                previous = cp;
                previousSize = run.size;
            }
            break;
        case RichTextKind::Sprite: {
            TextSprite sprite;
            sprite.index = run.sprite;
            sprite.side = font.LineHeight() * run.size;
            sprite.position = {pen, font.Descent() * run.size + run.voffset};
            sprite.line = lineIndex;
            sprite.hasColor = run.hasColor;
            sprite.color = run.color;
            out.sprites.push_back(sprite);
            use(run.size);
            pen += sprite.side;
            previous = 0;
            break;
        }
        case RichTextKind::Space:
            pen += run.space;
            previous = 0;
            break;
        }
    }
    // The last line has no newline to close it; text ending in one therefore gains an empty final
    // line.
    endLine();

    float top = 0.0f;
    for (TextLine& l : out.lines) {
        l.top = top;
        // Lines run towards negative y: two lines of ascent 8 and height 10 get baselines -8 and
        // -18, and a total height of 20.
        l.baseline = top - l.ascent;
        top -= l.height;
        out.width = std::max(out.width, l.width);
    }
    out.height = -top;
    for (TextGlyph& g : out.glyphs) {
        g.position.y += out.lines[static_cast<std::size_t>(g.line)].baseline;
    }
    for (TextSprite& s : out.sprites) {
        s.position.y += out.lines[static_cast<std::size_t>(s.line)].baseline;
    }
}

} // namespace engine
