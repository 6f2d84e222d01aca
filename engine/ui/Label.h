#pragma once
// Label: a text on the canvas. The text keeps any inline rich-text tags as written (RichText.h
// lists them); the label parses and lays it out with its font when asked, and caches the result
// until the text, the font size or the font changes.
//
// Preferred width and height are those of the laid-out text (TextLayout.h): what a container
// grows to so the text fits. Labels do not take touches unless RaycastTarget is set, so texts on
// the HUD never swallow a touch meant for the field or a button beneath.
#include "engine/render/SpriteSheet.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextLayout.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

class Label : public Graphic {
public:
    Label() { RaycastTarget = false; }

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    float FontSize = 36.0f; // canvas units per em
    HorizontalAlignment Alignment = HorizontalAlignment::Center;
    VerticalAlignment VerticalAlign = VerticalAlignment::Middle;
    // The sheet whose inline icons <sprite=N> shows; nullptr: SpriteSheet::Current().
    std::shared_ptr<const SpriteSheet> Sprites;
    const SpriteSheet* ActiveSprites() const {
        return Sprites ? Sprites.get() : SpriteSheet::Current().get();
    }

    const std::shared_ptr<const Font>& GetFont() const { return _font; }
    void SetFont(std::shared_ptr<const Font> font); // nullptr: the default font

    const std::vector<RichTextRun>& Runs() const;
    const TextLayout& Layout() const;
    float PreferredWidth() const { return Layout().width; }
    float PreferredHeight() const { return Layout().height; }
    glm::vec2 PreferredSize() const { return {Layout().width, Layout().height}; }

    // The offset that places line `line` of the layout in a rectangle of the label's own space
    // (its LocalRect) by the alignments: add it to that line's glyph and sprite positions.
    glm::vec2 LineOrigin(const Rect& rect, int line) const;

private:
    void Refresh() const;

    std::string _text;
    std::shared_ptr<const Font> _font = Font::Default();
    mutable std::vector<RichTextRun> _runs;
    mutable TextLayout _layout;
    mutable bool _dirty = true;
    mutable float _laidOutSize = -1.0f;
    mutable const Font* _laidOutFont = nullptr;
};

} // namespace engine
