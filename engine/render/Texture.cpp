/*
 * Builds textures and keeps a program-wide map from name to texture. The map shares ownership, so
 * a registered texture lives at least until it is replaced, removed or cleared.
 */
#include "engine/render/Texture.h"

#include <cassert>
#include <map>

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
    return textures;
}

} // namespace

std::shared_ptr<Texture> Texture::Create(std::string name, glm::ivec2 size, bool withPixels) {
    // Each side is raised to at least 1, so {0, 256} becomes {1, 256}. Allocated pixels are then
    // never empty, which HasPixels relies on.
    std::shared_ptr<Texture> texture(new Texture(std::move(name), glm::max(size, glm::ivec2(1))));
    if (withPixels) {
        texture->AllocatePixels();
    }
    return texture;
}

void Texture::AllocatePixels() {
    // Existing pixels are kept, and the version rises only on a real allocation, from 1 to 2 on a
    // new texture.
    if (_pixels.empty()) {
        _pixels.assign(static_cast<std::size_t>(_size.x) * static_cast<std::size_t>(_size.y), glm::u8vec4(0));
        MarkChanged();
    }
}

glm::u8vec4& Texture::At(int x, int y) {
    assert(x >= 0 && y >= 0 && x < _size.x && y < _size.y && HasPixels() && "texel outside the texture");
    // Row by row: in a texture 4 wide, (1, 2) is index 2 * 4 + 1 = 9.
    return _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_size.x) +
                   static_cast<std::size_t>(x)];
}

glm::u8vec4 Texture::At(int x, int y) const {
    return const_cast<Texture*>(this)->At(x, y);
}

void Textures::Register(std::shared_ptr<Texture> texture) {
    if (texture) {
        const std::string name = texture->Name();
        Registry().insert_or_assign(name, std::move(texture));
    }
}

std::shared_ptr<Texture> Textures::Find(std::string_view name) {
    auto& textures = Registry();
    // The map's std::less<> compares a string_view with the keys directly, without building a
    // std::string.
    const auto found = textures.find(name);
    return found == textures.end() ? nullptr : found->second;
}

void Textures::Remove(std::string_view name) {
    auto& textures = Registry();
    if (const auto found = textures.find(name); found != textures.end()) {
        textures.erase(found);
    }
}

void Textures::Clear() {
    Registry().clear();
}

} // namespace engine
