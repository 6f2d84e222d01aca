#pragma once
// NavMesh: where a walking agent can go, built from triangle geometry, and paths across it.
//
//     NavMeshGeometry level;
//     level.AddQuad({-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}); // the floor
//     level.AddBox({0, 1.5f, 0}, {1, 3, 12});                                 // a wall
//     std::vector<std::string> errors;
//     std::unique_ptr<NavMesh> mesh = NavMesh::Build(level, {}, &errors);
//     NavMesh::SetCurrent(mesh.get()); // the scene's mesh, for code that asks the current one
//     NavPath path;
//     if (mesh->CalculatePath(from, to, path) && path.Status() == NavPathStatus::Complete) ...
//
// Geometry is in world space (y up). A triangle is walkable when it faces up, that is when its
// corners run clockwise seen from above (the world is left-handed: from above, +x is to the
// right and +z is up the page), and its slope is within the agent's limit. Solid obstacles are
// closed meshes (AddBox). The walkable area keeps the agent's radius away from every edge and
// wall.
//
// A path runs from the point of the mesh nearest to `from` to the point nearest to `to` (both
// searched within NavMeshSettings::queryHalfExtents). Its corners are the straight-line turning
// points, first and last included. When `to` cannot be reached from `from` the path is Partial
// and ends at the reachable point closest to `to`; when either end has no mesh near it there is
// no path (Invalid, no corners). Every area of the mesh is walkable for a query.
//
// NavMesh DOES NOT: rebuild itself when the scene changes (build a new one); stream tiles (one
// tile covers the whole geometry); move agents. Main thread only.
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct NavMeshSettings {
    float cellSize = 0.15f;              // metres, the horizontal size of a voxel
    float cellHeight = 0.1f;             // metres, the vertical size of a voxel
    float agentHeight = 2.0f;            // metres of headroom the agent needs
    float agentRadius = 0.5f;            // metres kept free around the agent
    float agentMaxClimb = 0.4f;          // metres, the highest step taken
    float agentMaxSlope = 45.0f;         // degrees, the steepest walkable slope
    float regionMinSize = 8.0f;          // cells per side of the smallest island kept
    float regionMergeSize = 20.0f;       // cells per side under which regions are merged
    float edgeMaxLength = 12.0f;         // metres, the longest border edge
    float edgeMaxError = 1.3f;           // cells, how far a border may stray from the voxels
    float detailSampleDistance = 6.0f;   // cells between height samples
    float detailSampleMaxError = 1.0f;   // cells of height the surface may stray
    glm::vec3 queryHalfExtents{2, 4, 2}; // metres searched around a path's ends
};

// Triangles in world space, indexed.
struct NavMeshGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices; // three per triangle

    void AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c);
    // Two triangles a-b-c and a-c-d; for a floor give the corners clockwise seen from above.
    void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);
    // A closed axis-aligned box, every face turned outwards.
    void AddBox(glm::vec3 center, glm::vec3 size);
};

enum class NavPathStatus { Complete, Partial, Invalid };

// The result of a path query; keep one and reuse it (its storage is kept between queries).
class NavPath {
public:
    NavPath() { _corners.reserve(MAX_CORNERS); }
    static constexpr int MAX_CORNERS = 256;

    NavPathStatus Status() const { return _status; }
    const std::vector<glm::vec3>& Corners() const { return _corners; }
    void Clear() {
        _corners.clear();
        _status = NavPathStatus::Invalid;
    }

private:
    friend class NavMesh;
    std::vector<glm::vec3> _corners;
    NavPathStatus _status = NavPathStatus::Invalid;
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the mesh; nullptr when the geometry holds no walkable area or a build step fails,
    // with the reason appended to *errors ("no walkable area", ...).
    static std::unique_ptr<NavMesh> Build(const NavMeshGeometry& geometry,
                                          const NavMeshSettings& settings = {},
                                          std::vector<std::string>* errors = nullptr);

    // Fills `path`; true when a path was found (Complete or Partial), false when an end has no
    // mesh near it (the path is then Invalid and empty). A path longer than the query's buffers
    // (NavPath::MAX_CORNERS corners, 1024 polygons) is Partial.
    bool CalculatePath(glm::vec3 from, glm::vec3 to, NavPath& path) const;

    int PolygonCount() const { return _polygonCount; }
    const NavMeshSettings& Settings() const { return _settings; }

    // The navigation mesh of the running scene (nullptr: none). Not owned; whoever sets it
    // clears it before the mesh dies.
    static NavMesh* Current();
    static void SetCurrent(NavMesh* mesh);

private:
    struct Detour; // the mesh, its query object and the query's scratch buffers
    NavMesh();

    NavMeshSettings _settings;
    std::unique_ptr<Detour> _detour;
    int _polygonCount = 0;
};

} // namespace engine
