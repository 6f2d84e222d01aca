#pragma once
// The engine's primitive meshes, built on the CPU, centred on their object's origin:
//   Cube      1 x 1 x 1
//   Sphere    diameter 1
//   Cylinder  diameter 1, height 2 along y
//   Capsule   diameter 1, height 2 along y (hemispherical caps)
//   Plane     10 x 10 in the xz plane, facing +y
//   Quad      1 x 1 in the xy plane, facing -z (towards a camera that looks along +z at it)
// The mesh registry registers each under its name ("Cube", "Sphere", ...).
#include "engine/render/gles3/MeshData.h"

#include <string_view>

namespace engine::gles3 {

MeshData BuildCube();
MeshData BuildSphere(int segments = 24, int rings = 16);
MeshData BuildCylinder(int segments = 24);
MeshData BuildCapsule(int segments = 24, int capRings = 8);
MeshData BuildPlane(int cells = 10);
MeshData BuildQuad();

// The primitive of a name, or an empty mesh for an unknown one.
MeshData BuildPrimitive(std::string_view name);
// The names BuildPrimitive knows.
inline constexpr std::string_view PRIMITIVE_NAMES[] = {"Cube",    "Sphere", "Cylinder",
                                                       "Capsule", "Plane",  "Quad"};

} // namespace engine::gles3
