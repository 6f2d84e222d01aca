#pragma once
// PixelImage: an RGBA picture read back from the renderer, top row first (as image files store
// them), and writing it as a PNG.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gles3 {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes, top row first

    bool Empty() const { return width <= 0 || height <= 0; }
    // The pixel at column x and row y counted from the top; transparent black outside.
    glm::u8vec4 At(int x, int y) const;
    // The same pixel addressed the way screen and UI coordinates run: y up from the bottom row.
    glm::u8vec4 AtScreen(int x, int yFromBottom) const { return At(x, height - 1 - yFromBottom); }
};

// Writes `image` as a PNG file; false (with a logged error) when it is empty or cannot be written.
bool WritePng(const std::string& path, const PixelImage& image);

} // namespace engine::gles3
