/*
 * Supplies a shared default icon table and looks up entries by position, so the order of the list
 * defines the sprite indices.
 */
#include "engine/ui/SpriteSheet.h"

namespace engine {

std::shared_ptr<const SpriteSheet> SpriteSheet::Default() {
    static const std::shared_ptr<const SpriteSheet> sheet =
        std::make_shared<const SpriteSheet>(std::vector<Entry>{
            {"dollar", U'\uF155'},
            {"money", U'\uF0D6'},
            {"water drop", U'\uF043'},
            {"tree", U'\uF1BB'},
            {"gear", U'\uF013'},
        });
    return sheet;
}

const SpriteSheet::Entry* SpriteSheet::Find(int index) const {
    // The negative test comes first, since the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= _entries.size()) {
        return nullptr;
    }
    return &_entries[static_cast<std::size_t>(index)];
}

} // namespace engine
