#include "app/content/SoilMeshes.h"

#include "app/content/MeshBuilder.h"

#include <algorithm>
#include <string>

namespace harvest::content {

namespace {

bool Same(std::string_view picture, int index) {
    return picture[static_cast<std::size_t>(index)] == '#';
}

// The region bounds along one axis: index 0 is the low strip, 1 the middle, 2 the high strip.
std::array<float, 4> Edges(float rimWidth) {
    return {-0.5f, -0.5f + rimWidth, 0.5f - rimWidth, 0.5f};
}

} // namespace

const std::vector<SoilVariant>& DrySoilVariants() {
    static const std::vector<SoilVariant> variants = {
        {"Soil_OP0", "?.?.?.?.?"},    {"Soil_OP1", "?#?.?.?.?"},      {"Soil_OP2_2", "?#?.?.?#?"},
        {"Soil_OP2", "?##.?#?.?"},    {"Soil_C1_OP2", "?#..?#?.?"},   {"Soil_OP3", "####?#?.?"},
        {"Soil_C1_OP3", ".###?#?.?"}, {"Soil_C1_OP3_2", "##.#?#?.?"}, {"Soil_C2_OP3", ".#.#?#?.?"},
        {"Soil_OP4", "####?####"},    {"Soil_C1", ".###?###?"},       {"Soil_C2", ".#.#?####"},
        {"Soil_C3", ".#.#?###."},     {"Soil_C4", ".#.#?#.#."},
    };
    return variants;
}

const std::vector<SoilVariant>& WetSoilVariants() {
    static const std::vector<SoilVariant> variants = {
        {"Soil_Wet_OP0", "?.?.?.?.?"},       {"Soil_Wet_OP1", "?#?.?.?.?"},
        {"Soil_Wet_E_OP2", "?#?.?.?#?"},     {"Soil_Wet_OP2", "?##.?#?.?"},
        {"Soil_Wet_c_OP2", "?#..?#?.?"},     {"Soil_Wet_OP3", "####?#?.?"},
        {"Soil_Wet_C_Op3", ".###?#?.?"},     {"Soil_Wet_C_OP3_2", "##.#?#?.?"},
        {"Soil_Wet_C2_Op3_f", ".#.#?#?.?"},  {"Soil_Wet_Fill", "####?####"},
        {"Soil_Wet_C_Op3_2_f", "##.#?####"}, {"Soil_Wet_Fill_C2_e", ".#.#?####"},
        {"Soil_Wet_C2_OP2", ".###?###."},    {"Soil_Wet_Fill_C3", ".#.#?###."},
        {"Soil_Wet_Fill_C4", ".#.#?#.#."},
    };
    return variants;
}

std::array<float, 9> SoilRegionHeights(std::string_view picture, const SoilShape& shape) {
    std::array<float, 9> heights{};
    if (picture.size() != 9) {
        heights.fill(shape.surface);
        return heights;
    }
    // The two sides next to each corner, in picture order of the corners 0, 2, 6, 8.
    constexpr int TOP = 1, LEFT = 3, RIGHT = 5, BOTTOM = 7;
    heights[4] = shape.surface;
    for (int side : {TOP, LEFT, RIGHT, BOTTOM}) {
        heights[static_cast<std::size_t>(side)] = Same(picture, side) ? shape.surface : shape.rim;
    }
    const std::array<std::array<int, 3>, 4> corners = {
        {{0, TOP, LEFT}, {2, TOP, RIGHT}, {6, BOTTOM, LEFT}, {8, BOTTOM, RIGHT}}};
    for (const auto& [corner, a, b] : corners) {
        const bool open = Same(picture, a) && Same(picture, b);
        // With both sides open only a missing diagonal raises the corner; a corner the picture
        // does not look at is drawn flat.
        const bool notch = open && picture[static_cast<std::size_t>(corner)] == '.';
        heights[static_cast<std::size_t>(corner)] = open && !notch ? shape.surface : shape.rim;
    }
    return heights;
}

engine::gles3::MeshData BuildSoilMesh(std::string_view picture, const SoilShape& shape) {
    const std::array<float, 9> h = SoilRegionHeights(picture, shape);
    const std::array<float, 4> e = Edges(shape.rimWidth);
    // Region (row, column): row 0 is the +z strip, column 0 the -x strip.
    auto height = [&](int row, int col) { return h[static_cast<std::size_t>(row * 3 + col)]; };
    auto x0 = [&](int col) { return e[static_cast<std::size_t>(col)]; };
    auto z0 = [&](int row) { return e[static_cast<std::size_t>(3 - row - 1)]; }; // low z of a row
    auto z1 = [&](int row) { return e[static_cast<std::size_t>(3 - row)]; };

    MeshBuilder b;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float y = height(row, col);
            const float xa = x0(col), xb = x0(col + 1), za = z0(row), zb = z1(row);
            // The top, facing up.
            b.Quad({xa, y, za}, {xa, y, zb}, {xb, y, zb}, {xb, y, za});
            // A step up to the region on the right and to the region above (+z), facing the
            // lower side.
            if (col < 2 && height(row, col + 1) != y) {
                const float other = height(row, col + 1);
                const float lo = std::min(y, other), hi = std::max(y, other);
                const glm::vec3 inside{other > y ? xb + 0.01f : xb - 0.01f, hi, (za + zb) * 0.5f};
                b.QuadFacingAway({xb, lo, za}, {xb, lo, zb}, {xb, hi, zb}, {xb, hi, za}, inside);
            }
            if (row > 0 && height(row - 1, col) != y) {
                const float other = height(row - 1, col);
                const float lo = std::min(y, other), hi = std::max(y, other);
                const glm::vec3 inside{(xa + xb) * 0.5f, hi, other > y ? zb + 0.01f : zb - 0.01f};
                b.QuadFacingAway({xa, lo, zb}, {xb, lo, zb}, {xb, hi, zb}, {xa, hi, zb}, inside);
            }
        }
    }
    // The outer walls of the rimmed sides, facing out of the cell.
    const glm::vec3 centre{0.0f, 0.0f, 0.0f};
    const float s = shape.skirt;
    auto wall = [&](glm::vec3 a, glm::vec3 c, float y) {
        b.QuadFacingAway({a.x, s, a.z}, {c.x, s, c.z}, {c.x, y, c.z}, {a.x, y, a.z}, centre);
    };
    for (int i = 0; i < 3; ++i) {
        if (!Same(picture, 1)) { // top (+z)
            wall({x0(i), 0, 0.5f}, {x0(i + 1), 0, 0.5f}, height(0, i));
        }
        if (!Same(picture, 7)) { // bottom (-z)
            wall({x0(i), 0, -0.5f}, {x0(i + 1), 0, -0.5f}, height(2, i));
        }
        if (!Same(picture, 3)) { // left (-x)
            wall({-0.5f, 0, z0(i)}, {-0.5f, 0, z1(i)}, height(i, 0));
        }
        if (!Same(picture, 5)) { // right (+x)
            wall({0.5f, 0, z0(i)}, {0.5f, 0, z1(i)}, height(i, 2));
        }
    }
    return b.Build();
}

} // namespace harvest::content
