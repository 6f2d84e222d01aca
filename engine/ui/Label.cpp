/*
 * Lays out text on demand and places its lines in a rectangle. The setters only mark the cached
 * result stale; every reader goes through Refresh, which parses the text into runs and builds the
 * layout from them.
 */
#include "engine/ui/Label.h"

namespace engine {

void Label::SetText(std::string text) {
    if (text != _text) {
        _text = std::move(text);
        _dirty = true;
    }
}

void Label::SetFont(std::shared_ptr<const Font> font) {
    _font = font ? std::move(font) : Font::Default();
    _dirty = true;
}

void Label::Refresh() const {
    // FontSize is a public field that cannot set the dirty flag, so its change is caught by
    // comparison.
    if (!_dirty && _laidOutSize == FontSize && _laidOutFont == _font.get()) {
        return;
    }
    // Into the label's own lists, so a changing text (a counter) reuses their storage.
    RichText::Parse(_text, FontSize, _runs);
    TextLayout::Build(_runs, *_font, FontSize, _layout);
    _laidOutSize = FontSize;
    _laidOutFont = _font.get();
    _dirty = false;
}

const std::vector<RichTextRun>& Label::Runs() const {
    Refresh();
    return _runs;
}

const TextLayout& Label::Layout() const {
    Refresh();
    return _layout;
}

glm::vec2 Label::LineOrigin(const Rect& rect, int line) const {
    const TextLayout& layout = Layout();
    // An index outside the layout counts as a line of zero width.
    const float lineWidth = line >= 0 && static_cast<std::size_t>(line) < layout.lines.size()
                                ? layout.lines[static_cast<std::size_t>(line)].width
                                : 0.0f;
    float x = rect.x;
    if (Alignment == HorizontalAlignment::Center) {
        x = rect.x + (rect.width - lineWidth) * 0.5f;
    } else if (Alignment == HorizontalAlignment::Right) {
        x = rect.x + rect.width - lineWidth;
    }
    // Y points up, so text hangs from the top edge. For a rectangle at y 0, 100 high, and a layout
    // 40 high, Top gives 100, Middle 70 and Bottom 40.
    const float top = rect.y + rect.height;
    float y = top;
    if (VerticalAlign == VerticalAlignment::Middle) {
        y = top - (rect.height - layout.height) * 0.5f;
    } else if (VerticalAlign == VerticalAlignment::Bottom) {
        y = rect.y + layout.height;
    }
    return {x, y};
}

} // namespace engine
