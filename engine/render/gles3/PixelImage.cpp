/*
 * Looks up single pixels of a picture and saves it as a PNG through stb_image_write, whose
 * implementation is compiled in here as static functions, so its symbols cannot clash with another
 * copy.
 */
#include "engine/render/gles3/PixelImage.h"

#include "engine/base/Log.h"

#include <fmt/format.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine::gles3 {

glm::u8vec4 PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return glm::u8vec4(0);
    }
    // Four bytes a pixel, row after row: in a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3)
    // * 4 = 92.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool WritePng(const std::string& path, const PixelImage& image) {
    // stb takes a bare pointer without a length, so a buffer that is too short would be read past
    // its end; 2 x 2 needs exactly 16 bytes.
    if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) *
                                                  static_cast<std::size_t>(image.height) * 4) {
        Log::Error(fmt::format("screenshot {}: no picture to write", path));
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::Error(fmt::format("screenshot {}: the file could not be written", path));
        return false;
    }
    return true;
}

} // namespace engine::gles3
