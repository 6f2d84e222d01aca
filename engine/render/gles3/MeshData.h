#pragma once
// MeshData: a triangle mesh as vertex data, what the mesh registry uploads to the GPU.
// A triangle (a, b, c) faces the way (b - a) x (c - a) points, and that is its outside: in this
// left-handed world such a triangle appears clockwise on screen when seen from outside. Opaque
// meshes are drawn two-sided; see-through ones show their outside faces only.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gles3 {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

// A named shape the mesh can be blended towards: where each vertex goes (one position per
// vertex, in order) when the shape is fully applied. Normals stay those of the base mesh.
struct BlendShapeTarget {
    std::string name;
    std::vector<glm::vec3> positions;
};

struct MeshData {
    static constexpr std::size_t MAX_BLEND_SHAPES = 4;

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;        // three per triangle
    std::vector<BlendShapeTarget> blendShapes; // at most MAX_BLEND_SHAPES

    // An empty string when the data can be drawn, else what is wrong with it.
    std::string Problem() const;
};

} // namespace engine::gles3
