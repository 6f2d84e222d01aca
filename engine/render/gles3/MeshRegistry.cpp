/*
 * Puts checked vertex data on the GPU under a name and frees it again. Register first asks
 * MeshData::Problem, and the later steps rely on its answer: vertices present, indices in range,
 * one shape position per vertex. The GL objects are built in a local GpuMesh and only then placed
 * in the map, so a refused mesh leaves an older one untouched. GpuMesh has no destructor of its
 * own, so Release must run before an entry is overwritten, erased or dropped with the registry.
 */
#include "engine/render/gles3/MeshRegistry.h"

#include "engine/base/Log.h"
#include "engine/render/gles3/PrimitiveMeshes.h"
#include "engine/render/gles3/VertexLayout.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <utility>

namespace engine::gles3 {
namespace {

// Decides whether back faces can be skipped, from the winding of the triangles alone; the stored
// normals play no part. Needs at least one vertex and valid indices. The cube's 24 vertices, for
// example, join into 8 places, so each of its edges is shared by two faces and cancels.
bool IsClosedOutwards(const MeshData& data) {
    // Joins vertices that sit at the same place (to a hundred-thousandth of the mesh's size) in
    // the base mesh and in every blend shape, so the faces split for their own normals or uvs
    // still share their edges. Two that fall either side of a rounding step stay apart: the
    // mesh then counts as open, which only costs it the saving.
    glm::vec3 lo = data.vertices.front().position, hi = lo;
    for (const MeshVertex& v : data.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // The step follows the longest side of the bounds: 1e-5 for the unit cube, 1e-4 for the 10 x
    // 10 plane. The 1e-3 floor keeps it above zero when all the vertices coincide, as it is
    // divided by below.
    const float step = 1e-5f * std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 1e-3f});
    std::map<std::vector<long long>, std::uint32_t> places;
    std::vector<std::uint32_t> place(data.vertices.size());
    std::vector<long long> key;
    const auto add = [&key, step](glm::vec3 p) {
        for (int k = 0; k < 3; ++k) {
            key.push_back(std::llround(p[k] / step));
        }
    };
    for (std::size_t i = 0; i < data.vertices.size(); ++i) {
        key.clear();
        add(data.vertices[i].position);
        for (const BlendShapeTarget& shape : data.blendShapes) {
            add(shape.positions[i]);
        }
        // emplace leaves an existing key alone, so a repeated place gives back its first number
        // and a new one takes the next.
        place[i] = places.emplace(key, static_cast<std::uint32_t>(places.size())).first->second;
    }
    // Each edge counts +1 one way and -1 the other: a closed surface sums to 0 on every edge.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    double volume = 0.0;
    for (std::size_t t = 0; t + 2 < data.indices.size(); t += 3) {
        const std::uint32_t corner[3] = {place[data.indices[t]], place[data.indices[t + 1]],
                                         place[data.indices[t + 2]]};
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = corner[k];
            const std::uint32_t b = corner[(k + 1) % 3];
            // A side whose ends were joined is no edge. A triangle with corners 4, 4, 7 then adds
            // +1 and -1 to edge 4-7 and so cancels itself.
            if (a != b) {
                edges[{std::min(a, b), std::max(a, b)}] += a < b ? 1 : -1;
            }
        }
        const glm::dvec3 a = data.vertices[data.indices[t]].position;
        const glm::dvec3 b = data.vertices[data.indices[t + 1]].position;
        const glm::dvec3 c = data.vertices[data.indices[t + 2]].position;
        // Six times the signed volume of the tetrahedron from the origin to this triangle,
        // positive when the corners run counter-clockwise seen from outside. The unit cube sums to
        // 6; only the sign is used, so nothing divides it.
        volume += glm::dot(a, glm::cross(b, c));
    }
    for (const auto& [edge, count] : edges) {
        if (count != 0) {
            return false;
        }
    }
    // Having no edges means every triangle collapsed to a point. A closed surface wound inwards
    // passes the edge test but has a negative volume.
    return !edges.empty() && volume > 0.0;
}

} // namespace

// The primitives take the first orders, Cube 0 to Quad 5, so the next new name gets 6.
MeshRegistry::MeshRegistry() {
    for (std::string_view name : PRIMITIVE_NAMES) {
        Register(std::string(name), BuildPrimitive(name));
    }
}

MeshRegistry::~MeshRegistry() {
    for (auto& [name, mesh] : _meshes) {
        Release(mesh);
    }
}

bool MeshRegistry::Register(const std::string& name, const MeshData& data) {
    if (const std::string problem = data.Problem(); !problem.empty()) {
        Log::Error(fmt::format("mesh \"{}\" not registered: {}", name, problem));
        return false;
    }
    GpuMesh mesh;
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    // Starts from a real vertex, not from zero, so a mesh away from its origin does not have the
    // origin pulled into its bounds.
    mesh.boundsMin = mesh.boundsMax = data.vertices.front().position;
    for (const MeshVertex& v : data.vertices) {
        mesh.boundsMin = glm::min(mesh.boundsMin, v.position);
        mesh.boundsMax = glm::max(mesh.boundsMax, v.position);
    }
    mesh.closed = IsClosedOutwards(data);
    for (const BlendShapeTarget& shape : data.blendShapes) {
        mesh.blendShapes.push_back(shape.name);
        for (glm::vec3 p : shape.positions) {
            mesh.boundsMin = glm::min(mesh.boundsMin, p);
            mesh.boundsMax = glm::max(mesh.boundsMax, p);
        }
    }
    glGenVertexArrays(1, &mesh.vertexArray);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
    // The vertex array must be bound first: it records the element buffer binding, and each
    // attribute pointer keeps the array buffer bound when it is set.
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    // The locations 0, 1 and 2 must match aPosition, aNormal and aUv in Shaders.h.
    constexpr VertexAttribute VERTEX[] = {{0, 3, GL_FLOAT, offsetof(MeshVertex, position)},
                                          {1, 3, GL_FLOAT, offsetof(MeshVertex, normal)},
                                          {2, 2, GL_FLOAT, offsetof(MeshVertex, uv)}};
    PointAttributes(VERTEX, sizeof(MeshVertex));
    if (!data.blendShapes.empty()) {
        // Per vertex, one offset for each of MAX_BLEND_SHAPES shapes (zeros past the mesh's own).
        constexpr std::size_t SHAPES = MeshData::MAX_BLEND_SHAPES;
        std::vector<glm::vec3> offsets(data.vertices.size() * SHAPES, glm::vec3(0.0f));
        for (std::size_t k = 0; k < data.blendShapes.size(); ++k) {
            for (std::size_t i = 0; i < data.vertices.size(); ++i) {
                // Shape k of vertex i sits at i * SHAPES + k, so all of a vertex's offsets lie
                // together. With 4 shapes per vertex, the second offset of vertex 2 is element 9.
                offsets[i * SHAPES + k] = data.blendShapes[k].positions[i] - data.vertices[i].position;
            }
        }
        glGenBuffers(1, &mesh.shapeBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.shapeBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(offsets.size() * sizeof(glm::vec3)),
                     offsets.data(), GL_STATIC_DRAW);
        VertexAttribute shapes[SHAPES];
        for (GLuint k = 0; k < SHAPES; ++k) {
            shapes[k] = {BLEND_SHAPE_LOCATION + k, 3, GL_FLOAT, k * sizeof(glm::vec3)};
        }
        PointAttributes(shapes, static_cast<GLsizei>(SHAPES * sizeof(glm::vec3)));
    }
    // Unbound before anything else binds an element buffer, which would otherwise replace this
    // mesh's own.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    auto found = _meshes.find(name);
    if (found != _meshes.end()) {
        mesh.order = found->second.order; // new data under a name keeps its place in the order
        Release(found->second);
        found->second = mesh;
    } else {
        // The counter never goes down, so a name that was removed and registered again counts as
        // new and gets a later order.
        mesh.order = _registered++;
        _meshes.emplace(name, mesh);
    }
    return true;
}

bool MeshRegistry::Remove(std::string_view name) {
    auto found = _meshes.find(name);
    if (found == _meshes.end()) {
        return false;
    }
    Release(found->second);
    _meshes.erase(found);
    return true;
}

const GpuMesh* MeshRegistry::Find(std::string_view name) const {
    auto found = _meshes.find(name);
    return found == _meshes.end() ? nullptr : &found->second;
}

void MeshRegistry::Release(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    if (mesh.shapeBuffer != 0) {
        glDeleteBuffers(1, &mesh.shapeBuffer);
    }
    // Zeroed names make a second Release harmless, since GL ignores deleting 0. This clears the
    // order as well, which is why Register copies it out beforehand.
    mesh = {};
}

} // namespace engine::gles3
