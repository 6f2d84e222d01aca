#pragma once
// Texture: an RGBA picture by name, the way the game's code hands pictures to a back end.
//
//     auto atlas = Texture::Create("UI Atlas", {1024, 1024}); // transparent black
//     atlas->Pixels()[...] = ...;                              // paint, then
//     atlas->MarkChanged();                                    // the back end uploads it again
//     Textures::Register(atlas);
//
// Pixels are 8-bit RGBA, straight (not premultiplied) alpha, rows from the top. A texture may
// exist without pixels (HasPixels false): a headless run keeps the sizes and regions that the
// game reads, and only a renderer needs the picture.
//
// Textures DOES NOT upload anything: back ends read Version() to know when to upload again.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture {
public:
    // A texture of `size` texels; with `withPixels` its pixels are allocated transparent black.
    static std::shared_ptr<Texture> Create(std::string name, glm::ivec2 size, bool withPixels = true);

    const std::string& Name() const { return _name; }
    glm::ivec2 Size() const { return _size; }
    bool HasPixels() const { return !_pixels.empty(); }
    // Allocates the pixels (transparent black) when there are none.
    void AllocatePixels();
    std::vector<glm::u8vec4>& Pixels() { return _pixels; }
    const std::vector<glm::u8vec4>& Pixels() const { return _pixels; }
    // The texel at column x, row y from the top; a point outside is a programmer's error.
    glm::u8vec4& At(int x, int y);
    glm::u8vec4 At(int x, int y) const;

    // Counts changes to the pixels; raise it after painting so back ends upload again.
    std::uint64_t Version() const { return _version; }
    void MarkChanged() { ++_version; }

private:
    Texture(std::string name, glm::ivec2 size) : _name(std::move(name)), _size(size) {}

    std::string _name;
    glm::ivec2 _size;
    std::vector<glm::u8vec4> _pixels;
    std::uint64_t _version = 1;
};

// The registry of textures by name, shared by the whole program.
class Textures {
public:
    // Registers or replaces the texture of that name.
    static void Register(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Texture> Find(std::string_view name);
    static void Remove(std::string_view name);
    static void Clear();
};

} // namespace engine
