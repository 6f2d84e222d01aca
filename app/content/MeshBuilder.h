#pragma once
// MeshBuilder: low-poly meshes built from flat-shaded faces on the CPU, for the content layer's
// procedural models. Every face gets its own vertices and its face normal, which gives the
// faceted look the game's art uses and keeps the builders simple.
//
//     MeshBuilder b;
//     b.Box({-0.5f, 0.0f, -0.5f}, {0.5f, 0.2f, 0.5f});
//     b.Prism(6, 0.3f, 0.2f, 0.0f, 1.0f); // a tapering hexagonal column
//     engine::gles3::MeshData data = b.Build();
//
// Faces of closed solids are turned to face away from the solid's centre, so their outside is
// the side the mesh data calls outside ((b - a) x (c - a)); open faces take the winding given.
//
// MeshBuilder DOES NOT weld vertices, smooth normals or check that a solid is closed.
#include "engine/render/gles3/MeshData.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace harvest::content {

class MeshBuilder {
public:
    // A triangle facing (b - a) x (c - a).
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c);
    // A triangle turned to face away from `inside`.
    void TriangleFacingAway(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside);
    // A quad a-b-c-d (in order round its edge) as two triangles facing (b - a) x (c - a).
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);
    void QuadFacingAway(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside);

    // An axis-aligned box between two corners.
    void Box(glm::vec3 min, glm::vec3 max);
    // A column of `sides` sides about the y axis from y0 (radius r0) to y1 (radius r1), with
    // caps (a zero radius gives a point: a cone). `turn` (radians) turns the first corner.
    void Prism(int sides, float r0, float r1, float y0, float y1, float turn = 0.0f);
    // The same with separate x and z radii (an oval column).
    void OvalPrism(int sides, glm::vec2 r0, glm::vec2 r1, float y0, float y1, float turn = 0.0f);
    // A low-poly ball of radii `radii` round `centre`: `rings` bands of `sides` faces.
    void Ball(glm::vec3 centre, glm::vec3 radii, int sides = 8, int rings = 5, float turn = 0.0f);
    // A flat outline in the xy plane, star-shaped about the origin, extruded from z0 to z1.
    void Extrude(const std::vector<glm::vec2>& outline, float z0, float z1);
    // A ring about the y axis: `sides` segments of a tube of `tube` sides, radius `radius`.
    void Torus(float radius, float tube, int sides = 12, int tubeSides = 6);

    // Appends another builder's faces transformed by `rotation`, `scale` and `offset`
    // (scale first, then rotation, then offset).
    void Append(const MeshBuilder& other, glm::vec3 offset, glm::quat rotation = glm::quat(1, 0, 0, 0),
                glm::vec3 scale = glm::vec3(1.0f));

    bool Empty() const { return _vertices.empty(); }
    std::size_t TriangleCount() const { return _indices.size() / 3; }
    engine::gles3::MeshData Build() const;

private:
    std::vector<engine::gles3::MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

// The axis-aligned bounds of a mesh's vertices (both zero for an empty mesh).
struct MeshBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};
MeshBounds BoundsOf(const engine::gles3::MeshData& mesh);

} // namespace harvest::content
