#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>

namespace engine {
namespace {

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// The first pass: x positions and line metrics, run by run. Items' y offsets hold their height
// above the baseline until PlaceLines knows the lines' baselines.
class LineBuilder {
public:
    LineBuilder(const Font& font, float baseSize, TextLayout& out)
        : _font(font), _size(baseSize), _out(out) {}

    void Add(const RichTextRun& run) {
        _size = run.size;
        switch (run.kind) {
        case RichTextKind::Text:
            AddText(run);
            break;
        case RichTextKind::Sprite:
            AddSprite(run);
            break;
        case RichTextKind::Space:
            _pen += run.space;
            _previous = 0;
            break;
        }
    }

    // Closes the line; an empty one is as tall as the size in effect.
    void EndLine() {
        if (!_lineHasItems) {
            _line.ascent = _font.Ascent() * _size;
            _line.height = _font.LineHeight() * _size;
        }
        _line.width = std::max(_pen, 0.0f);
        _out.lines.push_back(_line);
        _line = TextLine{};
        _lineHasItems = false;
        _pen = 0.0f;
        _previous = 0;
        ++_lineIndex;
    }

private:
    void AddText(const RichTextRun& run) {
        for (std::size_t i = 0; i < run.text.size();) {
            const char32_t cp = DecodeUtf8(run.text, i);
            if (cp == U'\n') {
                EndLine();
                continue;
            }
            if (IsControl(cp)) {
                continue;
            }
            if (_previous != 0 && _previousSize == run.size) {
                _pen += _font.Kerning(_previous, cp) * run.size;
            }
            TextGlyph glyph;
            glyph.codepoint = cp;
            glyph.position = {_pen, run.voffset};
            glyph.size = run.size;
            glyph.advance = _font.Advance(cp) * run.size;
            glyph.line = _lineIndex;
            glyph.hasColor = run.hasColor;
            glyph.color = run.color;
            _out.glyphs.push_back(glyph);
            Use(run.size);
            _pen += glyph.advance;
            _previous = cp;
            _previousSize = run.size;
        }
    }

    void AddSprite(const RichTextRun& run) {
        TextSprite sprite;
        sprite.index = run.sprite;
        sprite.side = _font.LineHeight() * run.size;
        sprite.position = {_pen, _font.Descent() * run.size + run.voffset};
        sprite.line = _lineIndex;
        sprite.hasColor = run.hasColor;
        sprite.color = run.color;
        _out.sprites.push_back(sprite);
        Use(run.size);
        _pen += sprite.side;
        _previous = 0;
    }

    // The line is at least as tall as an item of `size` needs.
    void Use(float size) {
        _line.ascent = std::max(_line.ascent, _font.Ascent() * size);
        _line.height = std::max(_line.height, _font.LineHeight() * size);
        _lineHasItems = true;
    }

    const Font& _font;
    float _size; // the size in effect: the current run's
    TextLayout& _out;
    TextLine _line; // the open line
    bool _lineHasItems = false;
    float _pen = 0.0f;
    char32_t _previous = 0; // the character before, for kerning (0: none to kern with)
    float _previousSize = -1.0f;
    int _lineIndex = 0;
};

// The second pass: the lines stacked from y = 0 down, the block's size, and every item moved onto
// its line's baseline.
void PlaceLines(TextLayout& out) {
    float top = 0.0f;
    for (TextLine& l : out.lines) {
        l.top = top;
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

} // namespace

TextLayout TextLayout::Build(const std::vector<RichTextRun>& runs, const Font& font, float baseSize) {
    TextLayout out;
    Build(runs, font, baseSize, out);
    return out;
}

void TextLayout::Build(const std::vector<RichTextRun>& runs, const Font& font, float baseSize,
                       TextLayout& out) {
    out.glyphs.clear();
    out.sprites.clear();
    out.lines.clear();
    out.width = 0.0f;
    out.height = 0.0f;
    if (runs.empty()) {
        return;
    }
    LineBuilder lines(font, baseSize, out);
    for (const RichTextRun& run : runs) {
        lines.Add(run);
    }
    lines.EndLine();
    PlaceLines(out);
}

} // namespace engine
