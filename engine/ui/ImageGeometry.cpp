#include "engine/ui/ImageGeometry.h"

#include "engine/render/SpriteSheet.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Splits one axis into three spans: [a, a + lo], the stretched middle, [b - hi, b]; borders
// shrink in proportion when the span is shorter than both together.
struct Spans {
    float pos[4];
    float uv[4];
};

Spans Split(float a, float b, float lo, float hi, float uvA, float uvB, float uvLo, float uvHi) {
    const float length = std::abs(b - a);
    if (lo + hi > length && lo + hi > 0.0f) {
        const float k = length / (lo + hi);
        lo *= k;
        hi *= k;
    }
    return {{a, a + lo, b - hi, b}, {uvA, uvA + uvLo, uvB - uvHi, uvB}};
}

} // namespace

Rect BuildImageQuads(const Image& image, const Sprite& sprite, const SpriteSheet& sheet, const Rect& rect,
                     std::vector<ImageQuad>& out) {
    Rect area = rect;
    if (image.PreserveAspect && sprite.rect.z > 0 && sprite.rect.w > 0 && rect.width > 0.0f &&
        rect.height > 0.0f) {
        const float aspect = static_cast<float>(sprite.rect.z) / static_cast<float>(sprite.rect.w);
        glm::vec2 size = {rect.width, rect.width / aspect};
        if (size.y > rect.height) {
            size = {rect.height * aspect, rect.height};
        }
        area = {rect.Center().x - size.x * 0.5f, rect.Center().y - size.y * 0.5f, size.x, size.y};
    }

    const glm::vec4 uv = sheet.Uv(sprite); // left, top, right, bottom
    const glm::vec2 texel = 1.0f / glm::vec2(sheet.TextureSize());
    const float scale = std::max(image.BorderScale, 0.0f);
    const glm::vec4 border = sprite.border; // left, bottom, right, top
    // x runs left to right with u; y runs bottom to top while v runs top to bottom.
    const Spans xs = Split(area.x, area.x + area.width, border.x * scale, border.z * scale, uv.x, uv.z,
                           border.x * texel.x, border.z * texel.x);
    const Spans ys = Split(area.y, area.y + area.height, border.y * scale, border.w * scale, uv.w, uv.y,
                           -border.y * texel.y, -border.w * texel.y);

    float cutLeft = -INFINITY;
    float cutRight = INFINITY;
    if (image.Type == ImageType::Filled && image.Fill == FillMethod::Horizontal) {
        const float amount =
            std::clamp(std::isfinite(image.FillAmount) ? image.FillAmount : 0.0f, 0.0f, 1.0f);
        if (image.FillFromEnd) {
            cutLeft = area.x + area.width * (1.0f - amount);
        } else {
            cutRight = area.x + area.width * amount;
        }
    }

    for (int j = 0; j < 3; ++j) {
        if (ys.pos[j + 1] <= ys.pos[j]) {
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            float x0 = xs.pos[i];
            float x1 = xs.pos[i + 1];
            if (x1 <= x0) {
                continue;
            }
            float u0 = xs.uv[i];
            float u1 = xs.uv[i + 1];
            // The fill cuts a piece and its texture span alike.
            const float left = std::max(x0, cutLeft);
            const float right = std::min(x1, cutRight);
            if (right <= left) {
                continue;
            }
            const float du = (u1 - u0) / (x1 - x0);
            u1 = u0 + (right - x0) * du;
            u0 = u0 + (left - x0) * du;
            x0 = left;
            x1 = right;
            out.push_back({{x0, ys.pos[j]}, {x1, ys.pos[j + 1]}, {u0, ys.uv[j + 1]}, {u1, ys.uv[j]}});
        }
    }
    return area;
}

} // namespace engine
