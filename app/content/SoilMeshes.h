#pragma once
// SoilMeshes: the dry and wet soil variants, each modelled from the neighbourhood picture it
// stands for (assets/soil/README.md), so that pieces laid side by side close up into one
// surface with a raised rim wherever the surface ends.
//
// A piece covers its cell, x and z from -0.5 to 0.5, in its unturned pose. Seen from above it is
// nine regions: the centre, four side strips and four corner squares, each a rim-width wide at
// the border. The centre and every open side (a patch of the kind next to it) lie at the
// surface's height; a rimmed side is raised to the rim's height. A corner is raised when a side
// next to it is rimmed, or when both sides are open and its diagonal neighbour is missing (the
// small inner notch); otherwise it is flat. Because a piece's side strip and corner meet its
// neighbour's at the same height, the surface runs on without a seam. A rimmed side also gets an
// outer wall down below the ground's top, so nothing shows through under the rim.
#include "engine/render/gles3/MeshData.h"

#include <array>
#include <string_view>
#include <vector>

namespace harvest::content {

struct SoilShape {
    float surface = 0.05f;  // height of the flat surface
    float rim = 0.12f;      // height of the rim's top
    float rimWidth = 0.16f; // width of the rim strip and of a corner square
    float skirt = -0.3f;    // how far below the ground's top the outer walls reach
};

inline constexpr SoilShape DRY_SOIL_SHAPE{};
// The wet overlay is the same surface (it sits 0.01 above the dry patch on the tree block).
inline constexpr SoilShape WET_SOIL_SHAPE{};

// One variant: its mesh name and its picture, nine characters, rows from +z to -z and x from
// -0.5 to 0.5 in a row: '#' a patch of the kind, '.' none, '?' not looked at.
struct SoilVariant {
    std::string_view name;
    std::string_view picture;
};

// Every dry and every wet variant (the authoring placeholder "CreateNew" is none).
const std::vector<SoilVariant>& DrySoilVariants();
const std::vector<SoilVariant>& WetSoilVariants();

// The heights of a picture's nine regions, in picture order.
std::array<float, 9> SoilRegionHeights(std::string_view picture, const SoilShape& shape);
engine::gles3::MeshData BuildSoilMesh(std::string_view picture, const SoilShape& shape);

} // namespace harvest::content
