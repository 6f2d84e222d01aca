/*
 * Places named rectangles in a texture and looks them up by name. The sprites sit in a vector and
 * a map holds each name's index into it, so both must change together. Pack computes positions,
 * registers them through Add and then restores the requested order; inline icons are stored as
 * names and resolved through Find.
 */
#include "engine/render/SpriteSheet.h"

#include "engine/base/Errors.h"

#include <algorithm>
#include <numeric>

namespace engine {
namespace {

std::shared_ptr<const SpriteSheet>& CurrentSheet() {
    static std::shared_ptr<const SpriteSheet> sheet;
    return sheet;
}

} // namespace

// A size of at least 1 per axis keeps the divisions in Uv away from zero.
SpriteSheet::SpriteSheet(std::string textureName, glm::ivec2 textureSize)
    : _textureName(std::move(textureName)), _textureSize(glm::max(textureSize, glm::ivec2(1))) {}

std::shared_ptr<SpriteSheet> SpriteSheet::Pack(std::string textureName, glm::ivec2 textureSize,
                                               const std::vector<SpriteRequest>& requests, int padding,
                                               std::vector<std::string>* errors) {
    auto sheet = std::make_shared<SpriteSheet>(std::move(textureName), textureSize);
    padding = std::max(padding, 0);
    std::vector<std::size_t> order(requests.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Tallest first keeps the shelves full; equal heights keep the requested order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return requests[a].size.y > requests[b].size.y; });
    // x and y are the next free corner, and shelf is the tallest sprite on the current row.
    int x = padding;
    int y = padding;
    int shelf = 0;
    for (std::size_t i : order) {
        const SpriteRequest& r = requests[i];
        if (r.size.x <= 0 || r.size.y <= 0) {
            AppendError(errors, "sprite \"" + r.name + "\" has no size");
            return nullptr;
        }
        // Starts a new shelf when the right edge would be passed. In a texture 64 wide with
        // padding 2, a 30 x 20 sprite goes to x 2; a 30 x 10 one would need 34 + 30 + 2 = 66, so
        // it goes to x 2, y 2 + 20 + 2 = 24.
        if (x + r.size.x + padding > textureSize.x) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        // Width is tested again because a sprite may be too wide even for an empty shelf.
        if (x + r.size.x + padding > textureSize.x || y + r.size.y + padding > textureSize.y) {
            AppendError(errors, "sprite \"" + r.name + "\" does not fit in the " +
                                    std::to_string(textureSize.x) + " x " + std::to_string(textureSize.y) +
                                    " texture");
            return nullptr;
        }
        // The rectangle is already known to fit and to have a positive size, so a refusal here can
        // only mean a repeated name.
        if (!sheet->Add({r.name, {x, y, r.size.x, r.size.y}, r.border, r.colored})) {
            AppendError(errors, "sprite \"" + r.name + "\" is named twice");
            return nullptr;
        }
        x += r.size.x + padding;
        shelf = std::max(shelf, r.size.y);
    }
    // Back in the requested order, so Sprites() lists them as declared.
    std::vector<Sprite> sorted;
    sorted.reserve(requests.size());
    for (const SpriteRequest& r : requests) {
        sorted.push_back(*sheet->Find(r.name));
    }
    sheet->_sprites = std::move(sorted);
    // Add recorded indices in packing order; without this rewrite the names would lead to the
    // wrong sprites after the reordering.
    for (std::size_t i = 0; i < sheet->_sprites.size(); ++i) {
        sheet->_byName[sheet->_sprites[i].name] = i;
    }
    return sheet;
}

bool SpriteSheet::Add(Sprite sprite) {
    const glm::ivec4 r = sprite.rect;
    if (_byName.count(sprite.name) != 0 || r.x < 0 || r.y < 0 || r.z <= 0 || r.w <= 0 ||
        r.x + r.z > _textureSize.x || r.y + r.w > _textureSize.y) {
        return false;
    }
    _byName.emplace(sprite.name, _sprites.size());
    _sprites.push_back(std::move(sprite));
    return true;
}

// The result points into the sprite vector, so a later Add may invalidate it.
const Sprite* SpriteSheet::Find(const std::string& name) const {
    if (name.empty()) {
        return nullptr;
    }
    const auto found = _byName.find(name);
    return found == _byName.end() ? nullptr : &_sprites[found->second];
}

// A rect of {32, 0, 64, 64} in a 128 x 128 texture gives (0.25, 0, 0.75, 0.5).
glm::vec4 SpriteSheet::Uv(const Sprite& sprite) const {
    const glm::vec2 size(_textureSize);
    return {static_cast<float>(sprite.rect.x) / size.x, static_cast<float>(sprite.rect.y) / size.y,
            static_cast<float>(sprite.rect.x + sprite.rect.z) / size.x,
            static_cast<float>(sprite.rect.y + sprite.rect.w) / size.y};
}

const Sprite* SpriteSheet::InlineIcon(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _inline.size()) {
        return nullptr;
    }
    return Find(_inline[static_cast<std::size_t>(index)]);
}

// Returns the shared slot itself: a held reference shows the next sheet after SetCurrent, while a
// copy of the pointer keeps the old sheet alive.
const std::shared_ptr<const SpriteSheet>& SpriteSheet::Current() {
    return CurrentSheet();
}

void SpriteSheet::SetCurrent(std::shared_ptr<const SpriteSheet> sheet) {
    CurrentSheet() = std::move(sheet);
}

} // namespace engine
