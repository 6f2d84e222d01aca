#pragma once
// FieldMeshes: the farm around the trees. Sizes are in the space the templates draw them in:
//   "GroundTile"    a turf block filling its cell, top at y 0, bevelled so the grid reads
//   "GroundPatch"   the mound that rises where a tree was chopped, with its stump (drawn
//                   squashed to 0.9 x 0.1 x 0.9 by the template, so modelled tall)
//   "PlayAreaPlane" a slab of meadow for the play area's border planes (unit square in xy,
//                   lying 0.25 to 0.45 along +z, which the planes' turn points down)
//   "Bush", "Shrub" decorative plants within a unit ball
//   "GrassTuft"     three blades for the grass carpet's mesh particles
//   "ArmBase"       the housing the arm comes out of, in world units
#include "engine/render/gles3/MeshData.h"

namespace harvest::content {

engine::gles3::MeshData BuildGroundTile();
engine::gles3::MeshData BuildGroundPatch();
engine::gles3::MeshData BuildPlayAreaPlane();
engine::gles3::MeshData BuildBush(int variant);
engine::gles3::MeshData BuildGrassTuft();
engine::gles3::MeshData BuildArmBase();

} // namespace harvest::content
