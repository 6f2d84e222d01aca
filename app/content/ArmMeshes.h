#pragma once
// ArmMeshes: the arm's three looks and its tool heads, in the spaces the arm templates draw them:
//   "ArmSegment"    the saw arm's piece: an octagonal beam with collars, in the unit box, along z
//   "Hose"          a ribbed hose in the unit box along z (the water pipe, the water inside it,
//                   and the wider vacuum pipe all use it)
//   "SawBlade"      a toothed disc in the xy plane, radius 0.5, its thickness the unit along z
//   "SprinklerHead" a neck and a rose that opens downwards, where the spray hangs
//   "VacuumNozzle"  a funnel widening along +y into a flat mouth; its "Widen" blend shape opens
//                   the mouth half as wide again
#include "engine/render/gles3/MeshData.h"

namespace harvest::content {

engine::gles3::MeshData BuildArmSegment();
engine::gles3::MeshData BuildHose();
engine::gles3::MeshData BuildSawBlade();
engine::gles3::MeshData BuildSprinklerHead();
engine::gles3::MeshData BuildVacuumNozzle();

} // namespace harvest::content
