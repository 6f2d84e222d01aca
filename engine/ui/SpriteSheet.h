#pragma once
// SpriteSheet: the inline icons a label can show with <sprite=N>, by index.
//
// The default sheet draws its icons from the icon font (Font Awesome 4.7); index 1 is the money
// icon that the game's money texts show.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SpriteSheet {
public:
    static constexpr const char* kIconFontPath =
        "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";

    struct Entry {
        std::string name;
        char32_t icon = 0; // the character of the icon font that draws it
    };

    explicit SpriteSheet(std::vector<Entry> entries) : _entries(std::move(entries)) {}
    // 0 dollar, 1 money, 2 water drop, 3 tree, 4 gear.
    static std::shared_ptr<const SpriteSheet> Default();

    // The entry of an index, or nullptr when the sheet has none (such a sprite still takes its
    // place in the line and draws nothing).
    const Entry* Find(int index) const;
    std::size_t Count() const { return _entries.size(); }

private:
    std::vector<Entry> _entries;
};

} // namespace engine
