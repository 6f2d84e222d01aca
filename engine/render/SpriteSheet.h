#pragma once
// SpriteSheet: named regions of one texture (an atlas), each with a nine-slice border, and the
// inline icons a label shows with <sprite=N>.
//
//     std::vector<std::string> errors;
//     auto sheet = SpriteSheet::Pack("UI Atlas", {1024, 1024},
//                                    {{"panel", {96, 96}, glm::vec4(32)}, {"coin", {64, 64}}}, 2, &errors);
//     sheet->SetInlineIcons({"coin", "drop"});   // <sprite=0> is the coin
//     SpriteSheet::SetCurrent(sheet);            // what images and labels draw from
//
// A region's rectangle is in texels, x from the left and y from the texture's top row. Its border
// (left, bottom, right, top texels) is the frame that nine-slice drawing keeps at its size while
// the middle stretches; a sprite without a border stretches whole.
//
// The sheet is data: it exists headless, with or without the texture's pixels (Texture.h), so
// the game can name and query sprites without a renderer.
//
// SpriteSheet DOES NOT paint or hold pixels, and never repacks: regions keep their place.
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct Sprite {
    std::string name;
    glm::ivec4 rect{0};   // x, y (rows from the top), width, height, in texels
    glm::vec4 border{0};  // left, bottom, right, top, in texels
    bool colored = false; // painted in its own colours: inline in a text it keeps them
    bool HasBorder() const { return border != glm::vec4(0.0f); }
    glm::ivec2 Size() const { return {rect.z, rect.w}; }
};

struct SpriteRequest {
    std::string name;
    glm::ivec2 size{0}; // texels
    glm::vec4 border{0};
    bool colored = false;
};

class SpriteSheet {
public:
    SpriteSheet(std::string textureName, glm::ivec2 textureSize);

    // Packs the requests on shelves, tallest first, `padding` texels apart and from the edges
    // (so linear filtering never mixes neighbours). nullptr, with the fault appended to `errors`,
    // when they do not fit, a name repeats or a size is not positive.
    static std::shared_ptr<SpriteSheet> Pack(std::string textureName, glm::ivec2 textureSize,
                                             const std::vector<SpriteRequest>& requests, int padding = 2,
                                             std::vector<std::string>* errors = nullptr);

    const std::string& TextureName() const { return _textureName; }
    glm::ivec2 TextureSize() const { return _textureSize; }

    // Adds a region; false (nothing added) when the name is taken or the rectangle leaves the
    // texture.
    bool Add(Sprite sprite);
    const Sprite* Find(const std::string& name) const;
    const std::vector<Sprite>& Sprites() const { return _sprites; }
    // Texture coordinates of a region: its top-left corner and its bottom-right one, with v
    // counting rows from the top (as the pixels are stored and uploaded).
    glm::vec4 Uv(const Sprite& sprite) const;

    // The sprites a label's <sprite=N> shows, by N, tinted by the text's colour unless they are
    // `colored` (then only its alpha fades them). Unknown names read as no sprite.
    void SetInlineIcons(std::vector<std::string> names) { _inline = std::move(names); }
    const Sprite* InlineIcon(int index) const;
    std::size_t InlineIconCount() const { return _inline.size(); }

    // The sheet images and labels draw from when they name no other (nullptr: none yet).
    static const std::shared_ptr<const SpriteSheet>& Current();
    static void SetCurrent(std::shared_ptr<const SpriteSheet> sheet);

private:
    std::string _textureName;
    glm::ivec2 _textureSize;
    std::vector<Sprite> _sprites;
    std::unordered_map<std::string, std::size_t> _byName;
    std::vector<std::string> _inline;
};

} // namespace engine
