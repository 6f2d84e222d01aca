#pragma once
// MeshRegistry: the meshes on the GPU, by name. Mesh renderers name their mesh ("Cube",
// "Sphere", or one the content layer builds) and the renderer draws the registered mesh of that
// name. The engine's primitives (PrimitiveMeshes.h) are registered when the registry is made;
// later code adds procedural meshes from vertex data, with blend shapes if they have any (the
// renderer blends a SkinnedMeshRenderer's mesh by its weights, matching shapes by name):
//
//     renderer.Meshes().Register("Blade", BuildBladeMesh()); // replaces any mesh of that name
//
// Every call needs the renderer's GL context current (the renderer keeps it current between
// frames on its thread).
//
// MeshRegistry DOES NOT keep the vertex data on the CPU, and draws nothing itself.
#include "engine/render/gles3/GlApi.h"
#include "engine/render/gles3/MeshData.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gles3 {

// The vertex attribute of a mesh's first blend-shape offset; the others follow it.
inline constexpr unsigned BLEND_SHAPE_LOCATION = 12;

struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    glm::vec3 boundsMin{0.0f}; // of the base mesh and every blend shape
    glm::vec3 boundsMax{0.0f};
    // A closed surface facing outwards (every edge met once each way, once vertices at the same
    // place in the mesh and every blend shape are joined; positive volume): its inside faces
    // never show, so opaque draws can skip them.
    bool closed = false;
    // Blend shapes: their names in order, and a buffer of MAX_BLEND_SHAPES offsets (target minus
    // base position) per vertex, 0 when the mesh has none.
    std::vector<std::string> blendShapes;
    GLuint shapeBuffer = 0;
    // When its name was first registered. The renderer draws different meshes by it, the latest
    // first, so a frame is the same whatever addresses the meshes got (of two surfaces in one
    // plane, the same one shows in every run). Latest first draws the game's frames as its
    // heap order used to, as fast: the other way round cost the browser 2 ms a frame on one core.
    std::uint32_t order = 0;
};

class MeshRegistry {
public:
    MeshRegistry(); // registers the primitives
    ~MeshRegistry();
    MeshRegistry(const MeshRegistry&) = delete;
    MeshRegistry& operator=(const MeshRegistry&) = delete;

    // Uploads `data` under `name`, replacing an older mesh of that name. Data that cannot be
    // drawn (MeshData::Problem) is refused with a logged error, keeping any older mesh.
    bool Register(const std::string& name, const MeshData& data);
    bool Remove(std::string_view name);
    // The mesh of a name, or nullptr. The pointer stays valid until that name is registered
    // again or removed.
    const GpuMesh* Find(std::string_view name) const;
    std::size_t Count() const { return _meshes.size(); }

private:
    static void Release(GpuMesh& mesh);

    std::map<std::string, GpuMesh, std::less<>> _meshes;
    std::uint32_t _registered = 0; // names registered so far, the next mesh's order
};

} // namespace engine::gles3
