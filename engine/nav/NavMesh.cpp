/*
 * Turns triangle geometry into a polygon mesh with Recast and answers path queries on it with
 * Detour. Build checks the input, converts the settings to voxels, then passes a compact
 * heightfield, polygons and finally a byte buffer from step to step; the first step to return a
 * message ends the build. The finished mesh keeps Detour's data, the settings and the polygon
 * count. CalculatePath snaps both ends to the mesh, finds a corridor of polygons and pulls it into
 * straight corners, using scratch buffers shared by all queries on that mesh.
 */
#include "engine/nav/NavMesh.h"

#include "engine/base/Errors.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Recast and Detour take float pointers, so the address of the first x stands for a whole x, y, z
// array; padding inside glm::vec3 would shift every vertex after the first.
static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "vertices are passed on as plain float triples");

// Not owned: SetCurrent only stores the address, and ~NavMesh resets it when the dying mesh is the
// one stored.
NavMesh* g_current = nullptr;

constexpr int MAX_PATH_POLYGONS = 1024;
// Caps the nodes of one search. When they run out Detour returns the best route so far, marked as
// a partial result.
constexpr int MAX_SEARCH_NODES = 4096;
// Used on both sides: BuildPolygons writes it into each polygon and SetUp makes it the filter's
// include mask. Queries skip a polygon whose flags share no bit with that mask.
constexpr unsigned short WALK_FLAG = 1;

// Recast's intermediate products, freed by Recast's own functions.
template <class T, void (*Free)(T*)> struct RecastFree {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

} // namespace

// Owns the Detour objects behind one NavMesh. CalculatePath is const yet writes to the query's
// nodes and to the vectors here, so two queries on the same mesh must not overlap.
struct NavMesh::Detour {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter; // every area, every polygon carrying WALK_FLAG
    std::vector<dtPolyRef> polygons = std::vector<dtPolyRef>(MAX_PATH_POLYGONS);
    // Three floats per corner, 3 * 256 = 768, matching the corner limit given to findStraightPath.
    std::vector<float> straight = std::vector<float>(3 * NavPath::MAX_CORNERS);

    ~Detour() {
        // The query points at the mesh, so it goes first. Either may be null after a failed SetUp,
        // which Detour's free functions accept.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    // Takes the navigation data (Detour frees it from here on, also on failure) and sets up the
    // mesh and its query. Returns why it failed, or nullptr.
    const char* SetUp(unsigned char* data, int dataSize) {
        filter.setIncludeFlags(WALK_FLAG);
        mesh = dtAllocNavMesh();
        if (!mesh) {
            dtFree(data);
            return "out of memory for the navigation mesh";
        }
        // DT_TILE_FREE_DATA gives the buffer to the mesh only when init succeeds. After a failure
        // it is still ours to free; in the query branch below, ~Detour releases it along with the
        // mesh.
        if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
            dtFree(data);
            return "the navigation mesh could not be set up";
        }
        query = dtAllocNavMeshQuery();
        if (!query || dtStatusFailed(query->init(mesh, MAX_SEARCH_NODES))) {
            return "the path query could not be set up";
        }
        return nullptr;
    }
};

void NavMeshGeometry::AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const int first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {first, first + 1, first + 2});
}

void NavMeshGeometry::AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    // Corners are appended, never shared with earlier shapes. With 4 vertices already stored,
    // first is 4 and the new indices are 4, 5, 6 and 4, 6, 7.
    const int first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void NavMeshGeometry::AddBox(glm::vec3 center, glm::vec3 size) {
    // Center (0, 1.5, 0) and size (1, 3, 12) give lo (-0.5, 0, -6) and hi (0.5, 3, 6); p(5),
    // binary 101, is then (0.5, 0, 6). A negative size would swap lo and hi and turn faces
    // inwards.
    const glm::vec3 lo = center - size * 0.5f;
    const glm::vec3 hi = center + size * 0.5f;
    // Corners by bits: x from bit 0, y from bit 1, z from bit 2.
    auto p = [&](int bits) {
        return glm::vec3(bits & 1 ? hi.x : lo.x, bits & 2 ? hi.y : lo.y, bits & 4 ? hi.z : lo.z);
    };
    // Each face clockwise seen from outside (the walkable winding for the top face).
    AddQuad(p(2), p(6), p(7), p(3)); // top (+y)
    AddQuad(p(0), p(1), p(5), p(4)); // bottom (-y)
    AddQuad(p(1), p(3), p(7), p(5)); // +x
    AddQuad(p(0), p(4), p(6), p(2)); // -x
    AddQuad(p(4), p(5), p(7), p(6)); // +z
    AddQuad(p(0), p(2), p(3), p(1)); // -z
}

NavMesh::NavMesh() = default;
// Defined here, where Detour is a complete type, because the unique_ptr member has to be able to
// delete it.
NavMesh::~NavMesh() {
    if (g_current == this) {
        g_current = nullptr;
    }
}

NavMesh* NavMesh::Current() {
    return g_current;
}
void NavMesh::SetCurrent(NavMesh* mesh) {
    g_current = mesh;
}

namespace {

// The steps of a build each return why they failed, or nullptr.

const char* CheckInput(const NavMeshGeometry& geometry, const NavMeshSettings& settings) {
    // Runs before MakeConfig, which reads vertices[0] and divides by the cell sizes. A non-empty
    // index list with every index in range also proves that there is at least one vertex.
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    if (geometry.indices.empty() || geometry.indices.size() % 3 != 0) {
        return "no triangles (three indices per triangle)";
    }
    if (std::any_of(geometry.indices.begin(), geometry.indices.end(),
                    [vertexCount](int i) { return i < 0 || i >= vertexCount; })) {
        return "a triangle index is out of range";
    }
    if (settings.cellSize <= 0 || settings.cellHeight <= 0 || settings.agentRadius < 0) {
        return "cell sizes must be positive";
    }
    return nullptr;
}

// The settings in Recast's units (voxels), over the geometry's bounds.
rcConfig MakeConfig(const NavMeshGeometry& geometry, const NavMeshSettings& settings) {
    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Rounding goes against the agent: height and radius up, climb down. With the default settings
    // 2.0 / 0.1 gives 20 voxels of headroom, 0.4 / 0.1 a climb of 4, and 0.5 / 0.15 = 3.33 becomes
    // 4 cells, so 0.6 m is kept free.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(settings.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = settings.edgeMaxError;
    // The settings give a side length in cells while Recast wants an area: 8 becomes 64 cells, 20
    // becomes 400.
    cfg.minRegionArea = static_cast<int>(settings.regionMinSize * settings.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(settings.regionMergeSize * settings.regionMergeSize);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Recast takes 0 as "no extra height samples"; settings under 0.9 cells are mapped to that.
    // The default 6 cells becomes 0.15 * 6 = 0.9 m.
    cfg.detailSampleDist =
        settings.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * settings.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * settings.detailSampleMaxError;
    rcCalcBounds(&geometry.vertices[0].x, static_cast<int>(geometry.vertices.size()), cfg.bmin, cfg.bmax);
    // Width and height are the x and z extents in cells, rounded to nearest; the vertical extent
    // plays no part, so a flat floor is fine.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// Voxelises the triangles and keeps the spans an agent can stand on, as a compact heightfield.
const char* BuildWalkableField(rcContext& ctx, const rcConfig& cfg, const NavMeshGeometry& geometry,
                               CompactHeightfield& walkable) {
    const float* verts = &geometry.vertices[0].x;
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    const int triangleCount = static_cast<int>(geometry.indices.size() / 3);
    Heightfield solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return "out of memory for the heightfield";
    }
    // rcMarkWalkableTriangles only sets the triangles within the slope limit, so the others must
    // start as RC_NULL_AREA. They are still rasterised and so act as obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertexCount, geometry.indices.data(),
                            triangleCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vertexCount, geometry.indices.data(), areas.data(), triangleCount,
                              *solid, cfg.walkableClimb)) {
        return "the triangles could not be voxelised";
    }
    // The filters edit the spans in place and must run before the compact field is built from
    // them. This one makes low obstacles within the climb height walkable; the next two remove
    // ledges and spans with too little headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    walkable.reset(rcAllocCompactHeightfield());
    if (!walkable ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *walkable)) {
        return "out of memory for the compact heightfield";
    }
    return nullptr;
}

// Recast's polygons and their height detail, what the Detour data is made from.
struct Polygons {
    PolyMesh mesh;
    PolyMeshDetail detail;
};

// Shrinks the walkable area by the agent's radius, splits it into regions and traces their
// outlines into polygons, every one flagged walkable.
const char* BuildPolygons(rcContext& ctx, const rcConfig& cfg, rcCompactHeightfield& walkable,
                          Polygons& polygons) {
    // The order matters: regions grow from the distance field, which must describe the area after
    // erosion. The 0 is the border size, as a single tile has no neighbours to overlap.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, walkable) || !rcBuildDistanceField(&ctx, walkable) ||
        !rcBuildRegions(&ctx, walkable, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return "the walkable area could not be split into regions";
    }
    ContourSet contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, walkable, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return "the regions' outlines could not be traced";
    }
    polygons.mesh.reset(rcAllocPolyMesh());
    if (!polygons.mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polygons.mesh)) {
        return "the polygons could not be built";
    }
    polygons.detail.reset(rcAllocPolyMeshDetail());
    if (!polygons.detail || !rcBuildPolyMeshDetail(&ctx, *polygons.mesh, walkable, cfg.detailSampleDist,
                                                   cfg.detailSampleMaxError, *polygons.detail)) {
        return "the surface heights could not be sampled";
    }
    // Geometry with nothing to stand on gets through the Recast steps with an empty mesh, so it is
    // caught here with a clear reason.
    if (polygons.mesh->npolys == 0) {
        return "no walkable area";
    }
    // Recast leaves the flags at zero, and the query filter would then reject every polygon.
    for (int i = 0; i < polygons.mesh->npolys; ++i) {
        polygons.mesh->flags[i] = WALK_FLAG;
    }
    return nullptr;
}

// The navigation data Detour reads, allocated by Detour.
const char* MakeNavigationData(const Polygons& polygons, const rcConfig& cfg, const NavMeshSettings& settings,
                               unsigned char** data, int* dataSize) {
    const rcPolyMesh& polys = *polygons.mesh;
    const rcPolyMeshDetail& detail = *polygons.detail;
    // Zeroed so that the fields not set below, such as off-mesh connections and tile position,
    // mean none. The pointers only borrow from polygons, which must live until dtCreateNavMeshData
    // has copied them.
    dtNavMeshCreateParams params{};
    params.verts = polys.verts;
    params.vertCount = polys.nverts;
    params.polys = polys.polys;
    params.polyAreas = polys.areas;
    params.polyFlags = polys.flags;
    params.polyCount = polys.npolys;
    params.nvp = polys.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    // Detour wants these three in world units, so they come from the settings and not from the
    // voxel counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    std::copy(polys.bmin, polys.bmin + 3, params.bmin);
    std::copy(polys.bmax, polys.bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding volume tree speeds up the box search behind findNearestPoly.
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, data, dataSize)) {
        return "the navigation data could not be made (too many vertices?)";
    }
    return nullptr;
}

} // namespace

// The classic single-tile pipeline: voxelise the triangles, keep the spans an agent can stand
// on, shrink them by the agent's radius, split them into regions, trace the regions' outlines
// into polygons, then hand the polygons to Detour for path queries.
std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                                        std::vector<std::string>* errors) {
    auto fail = [errors](const char* why) -> std::unique_ptr<NavMesh> {
        AppendError(errors, why);
        return nullptr;
    };
    if (const char* why = CheckInput(geometry, settings)) {
        return fail(why);
    }
    const rcConfig cfg = MakeConfig(geometry, settings);
    // An extent under half a cell rounds to zero: 0.07 m at cell size 0.15 gives 0.47, hence 0
    // cells.
    if (cfg.width <= 0 || cfg.height <= 0) {
        return fail("no walkable area (the geometry has no horizontal extent)");
    }
    // Logging and timers are off, so a caller learns of a failure only through the returned
    // messages.
    rcContext ctx(false);
    CompactHeightfield walkable;
    if (const char* why = BuildWalkableField(ctx, cfg, geometry, walkable)) {
        return fail(why);
    }
    Polygons polygons;
    if (const char* why = BuildPolygons(ctx, cfg, *walkable, polygons)) {
        return fail(why);
    }
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (const char* why = MakeNavigationData(polygons, cfg, settings, &data, &dataSize)) {
        return fail(why);
    }

    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->_settings = settings;
    mesh->_polygonCount = polygons.mesh->npolys;
    mesh->_detour = std::make_unique<Detour>();
    // On failure the half-made mesh is destroyed on return, and ~Detour frees whatever SetUp had
    // allocated.
    if (const char* why = mesh->_detour->SetUp(data, dataSize)) {
        return fail(why);
    }
    return mesh;
}

bool NavMesh::CalculatePath(glm::vec3 from, glm::vec3 to, NavPath& path) const {
    // Resets the path to Invalid and empty, which is what each early return below leaves behind.
    path.Clear();
    Detour& d = *_detour;
    const float* extents = &_settings.queryHalfExtents.x;
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float start[3];
    float end[3];
    // Finding nothing inside the search box is a success with reference 0, so the references are
    // tested as well as the status. The snapped points land in start and end.
    if (dtStatusFailed(d.query->findNearestPoly(&from.x, extents, &d.filter, &startRef, start)) ||
        !startRef || dtStatusFailed(d.query->findNearestPoly(&to.x, extents, &d.filter, &endRef, end)) ||
        !endRef) {
        return false;
    }
    int polygonCount = 0;
    const dtStatus found = d.query->findPath(startRef, endRef, start, end, &d.filter, d.polygons.data(),
                                             &polygonCount, MAX_PATH_POLYGONS);
    if (dtStatusFailed(found) || polygonCount == 0) {
        return false;
    }
    // A corridor cut off at MAX_PATH_POLYGONS also ends on a polygon other than endRef, so the
    // comparison covers it.
    bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || d.polygons[polygonCount - 1] != endRef;
    if (partial) {
        // Aim at the reachable point nearest to the goal.
        float closest[3];
        if (dtStatusSucceed(
                d.query->closestPointOnPoly(d.polygons[polygonCount - 1], end, closest, nullptr))) {
            std::copy(closest, closest + 3, end);
        }
    }
    int cornerCount = 0;
    // Takes the corridor's polygons and returns only the turning points; the two nullptrs decline
    // per-corner flags and polygon references.
    const dtStatus straight =
        d.query->findStraightPath(start, end, d.polygons.data(), polygonCount, d.straight.data(), nullptr,
                                  nullptr, &cornerCount, NavPath::MAX_CORNERS);
    if (dtStatusFailed(straight) || cornerCount == 0) {
        return false;
    }
    // A full corner buffer means the tail may be missing, so the path counts as partial even if
    // the corridor reached the goal.
    partial = partial || dtStatusDetail(straight, DT_BUFFER_TOO_SMALL);
    for (int i = 0; i < cornerCount; ++i) {
        path._corners.emplace_back(d.straight[3 * i], d.straight[3 * i + 1], d.straight[3 * i + 2]);
    }
    path._status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

} // namespace engine
