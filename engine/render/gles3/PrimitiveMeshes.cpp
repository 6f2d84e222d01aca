/*
 * Builds the primitives as indexed triangle lists with normals and texture coordinates, and checks
 * any mesh data before it is uploaded. The sphere, the capsule and the cylinder's side are
 * profiles of rows that AddLathe sweeps round the y axis; AddDisc closes the cylinder's ends. Both
 * helpers append to the mesh and number their indices from its current vertex count, so parts can
 * be combined in one mesh. Every triangle is wound counter-clockwise seen from the side its normal
 * points to, which the registry's closed-surface test depends on.
 */
#include "engine/render/gles3/PrimitiveMeshes.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine::gles3 {
namespace {

void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// One ring of a surface of revolution about y: its radius, height, and the normal's radial and
// vertical parts.
struct LatheRow {
    float radius;
    float y;
    // The two parts need not have unit length, since AddLathe normalises them, but they must not
    // both be 0.
    float normalRadial;
    float normalY;
};

// Sweeps rows (top first) around the y axis. The seam column is doubled so texture coordinates
// run 0..1 around; triangles that would collapse at a pole (a row of radius 0) are left out.
void AddLathe(MeshData& mesh, const std::vector<LatheRow>& rows, int segments) {
    // Needs at least two rows, because the texture coordinate divides by rows.size() - 1. Each row
    // holds segments + 1 vertices, 25 for 24 segments.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LatheRow& row = rows[i];
        for (int j = 0; j <= segments; ++j) {
            // At the last column the rounded angle gives a sine that is not quite 0, so the seam's
            // two columns differ by a hair. That is far below the step by which the registry joins
            // vertices, and the surface still counts as closed.
            const float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(phi);
            const float s = std::sin(phi);
            MeshVertex v;
            v.position = {row.radius * c, row.y, row.radius * s};
            v.normal = glm::normalize(glm::vec3(row.normalRadial * c, row.normalY, row.normalRadial * s));
            // The vertical coordinate falls from 1 to 0 by row number, not by height, so unevenly
            // spaced rows stretch a texture.
            v.uv = {static_cast<float>(j) / static_cast<float>(segments),
                    1.0f - static_cast<float>(i) / static_cast<float>(rows.size() - 1)};
            mesh.vertices.push_back(v);
        }
    }
    for (std::uint32_t i = 0; i + 1 < rows.size(); ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            // a and d lie on the upper row, b and c below them. With 24 segments, base 0, i = 1
            // and j = 2, they are 27, 28, 52 and 53.
            const std::uint32_t a = base + i * columns + j;
            const std::uint32_t b = a + columns;
            const std::uint32_t c = b + 1;
            const std::uint32_t d = a + 1;
            // When the lower row is a pole, b and c coincide and a-c-b has no area; when the upper
            // row is one, the same holds for a, d and a-d-c. The test needs a radius of exactly 0,
            // which the callers set.
            if (rows[i + 1].radius > 0.0f) {
                AddTriangle(mesh, a, c, b);
            }
            if (rows[i].radius > 0.0f) {
                AddTriangle(mesh, a, d, c);
            }
        }
    }
}

// A flat disc at height y facing up (+y) or down.
void AddDisc(MeshData& mesh, float y, float radius, bool up, int segments) {
    // The disc has rim vertices of its own, even where it meets a lathe, because its normal points
    // along y and the side's does not.
    const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    const glm::vec3 normal{0.0f, up ? 1.0f : -1.0f, 0.0f};
    mesh.vertices.push_back({{0.0f, y, 0.0f}, normal, {0.5f, 0.5f}});
    for (int j = 0; j <= segments; ++j) {
        const float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
        mesh.vertices.push_back({{radius * std::cos(phi), y, radius * std::sin(phi)},
                                 normal,
                                 {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)}});
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
        const std::uint32_t rim = centre + 1 + j;
        // Seen from above, the rim runs clockwise as the angle grows, so a disc facing up takes
        // its rim vertices in reverse.
        if (up) {
            AddTriangle(mesh, centre, rim + 1, rim);
        } else {
            AddTriangle(mesh, centre, rim, rim + 1);
        }
    }
}

} // namespace

// Returns the first problem found, or an empty string when the mesh can be drawn. Register relies
// on these checks to index without any of its own.
std::string MeshData::Problem() const {
    if (vertices.empty() || indices.empty()) {
        return "no triangles";
    }
    if (indices.size() % 3 != 0) {
        return "index count is not a multiple of 3";
    }
    for (std::uint32_t index : indices) {
        if (index >= vertices.size()) {
            return "index " + std::to_string(index) + " beyond " + std::to_string(vertices.size()) +
                   " vertices";
        }
    }
    // One infinite or NaN coordinate would spoil the bounds and could not be rounded to a place in
    // the closed-surface test.
    for (const MeshVertex& v : vertices) {
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.position.z)) {
            return "a vertex position is not finite";
        }
    }
    // Register reserves exactly MAX_BLEND_SHAPES offsets per vertex; one more would land in the
    // next vertex's slots.
    if (blendShapes.size() > MAX_BLEND_SHAPES) {
        return std::to_string(blendShapes.size()) + " blend shapes, more than " +
               std::to_string(MAX_BLEND_SHAPES);
    }
    for (const BlendShapeTarget& shape : blendShapes) {
        if (shape.positions.size() != vertices.size()) {
            return "blend shape \"" + shape.name + "\" has " + std::to_string(shape.positions.size()) +
                   " positions for " + std::to_string(vertices.size()) + " vertices";
        }
        for (glm::vec3 p : shape.positions) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                return "blend shape \"" + shape.name + "\" has a position that is not finite";
            }
        }
    }
    return "";
}

MeshData BuildCube() {
    MeshData mesh;
    // Each face: its outward normal n and two edge directions with u x v = n.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& face : faces) {
        const glm::vec3 n = face[0];
        const glm::vec3 u = face[1];
        const glm::vec3 v = face[2];
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners) {
            // For the +x face, corner (-1, -1) gives 0.5 * ((1, 0, 0) - (0, 0, -1) - (0, 1, 0)) =
            // (0.5, -0.5, 0.5) with uv (0, 0). Faces share no vertices, so each keeps its flat
            // normal.
            mesh.vertices.push_back({0.5f * (n + c.x * u + c.y * v), n, 0.5f * (c + glm::vec2(1.0f))});
        }
        AddTriangle(mesh, base, base + 1, base + 2);
        AddTriangle(mesh, base, base + 2, base + 3);
    }
    return mesh;
}

// Fewer than 3 segments or 2 rings would enclose no volume, so smaller values are raised. The
// defaults give 17 rows of 25 vertices, 425 in all.
MeshData BuildSphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<LatheRow> rows;
    for (int i = 0; i <= rings; ++i) {
        const float theta = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        // The sine of a rounded pi is not exactly 0, so the poles are set by hand; AddLathe then
        // sees a radius of 0 and leaves out the collapsed triangles.
        const float s = i == 0 || i == rings ? 0.0f : std::sin(theta);
        rows.push_back({0.5f * s, 0.5f * std::cos(theta), s, std::cos(theta)});
    }
    MeshData mesh;
    AddLathe(mesh, rows, segments);
    return mesh;
}

MeshData BuildCylinder(int segments) {
    segments = std::max(segments, 3);
    MeshData mesh;
    // Both rows have a purely radial normal, so the side is shaded as round and upright. The discs
    // must use the same segment count, or their rims would not meet the side edge for edge.
    AddLathe(mesh, {{0.5f, 1.0f, 1.0f, 0.0f}, {0.5f, -1.0f, 1.0f, 0.0f}}, segments);
    AddDisc(mesh, 1.0f, 0.5f, true, segments);
    AddDisc(mesh, -1.0f, 0.5f, false, segments);
    return mesh;
}

MeshData BuildCapsule(int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    std::vector<LatheRow> rows;
    // The top cap from its pole to its equator, then the bottom cap from its equator down; the
    // step between the two equators is the straight side.
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i <= capRings; ++i) {
            // theta runs from 0 to a quarter turn in the top cap and on to a half turn in the
            // bottom one. With 8 rings, half 0 and i = 4 give 45 degrees: radius 0.354 at y =
            // 0.854.
            const float theta =
                glm::half_pi<float>() *
                (static_cast<float>(half) + static_cast<float>(i) / static_cast<float>(capRings));
            const bool pole = (half == 0 && i == 0) || (half == 1 && i == capRings);
            const float s = pole ? 0.0f : std::sin(theta);
            const float yCentre = half == 0 ? 0.5f : -0.5f;
            rows.push_back({0.5f * s, yCentre + 0.5f * std::cos(theta), s, std::cos(theta)});
        }
    }
    MeshData mesh;
    AddLathe(mesh, rows, segments);
    return mesh;
}

// The default 10 cells give 11 x 11 = 121 vertices and 200 triangles. It is an open sheet whose
// rim edges belong to one triangle each, so the registry does not mark it closed.
MeshData BuildPlane(int cells) {
    cells = std::max(cells, 1);
    MeshData mesh;
    const auto columns = static_cast<std::uint32_t>(cells + 1);
    for (int iz = 0; iz <= cells; ++iz) {
        for (int ix = 0; ix <= cells; ++ix) {
            const float u = static_cast<float>(ix) / static_cast<float>(cells);
            const float v = static_cast<float>(iz) / static_cast<float>(cells);
            mesh.vertices.push_back({{10.0f * u - 5.0f, 0.0f, 10.0f * v - 5.0f}, {0, 1, 0}, {u, v}});
        }
    }
    for (std::uint32_t iz = 0; iz < static_cast<std::uint32_t>(cells); ++iz) {
        for (std::uint32_t ix = 0; ix < static_cast<std::uint32_t>(cells); ++ix) {
            // Going along x adds 1 and going along z adds a whole row: with 10 cells, the first
            // cell has a = 0, b = 1, d = 11 and c = 12.
            const std::uint32_t a = iz * columns + ix;
            const std::uint32_t b = a + 1;
            const std::uint32_t d = a + columns;
            const std::uint32_t c = d + 1;
            AddTriangle(mesh, a, c, b);
            AddTriangle(mesh, a, d, c);
        }
    }
    return mesh;
}

MeshData BuildQuad() {
    MeshData mesh;
    const glm::vec3 n{0, 0, -1};
    mesh.vertices = {{{-0.5f, -0.5f, 0}, n, {0, 0}},
                     {{0.5f, -0.5f, 0}, n, {1, 0}},
                     {{0.5f, 0.5f, 0}, n, {1, 1}},
                     {{-0.5f, 0.5f, 0}, n, {0, 1}}};
    // The corners are listed counter-clockwise as seen from +z, so the indices run the other way
    // round to face -z.
    mesh.indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

// Names match exactly, case included. A new primitive must also be added to PRIMITIVE_NAMES, or
// the registry will not register it.
MeshData BuildPrimitive(std::string_view name) {
    if (name == "Cube") {
        return BuildCube();
    }
    if (name == "Sphere") {
        return BuildSphere();
    }
    if (name == "Cylinder") {
        return BuildCylinder();
    }
    if (name == "Capsule") {
        return BuildCapsule();
    }
    if (name == "Plane") {
        return BuildPlane();
    }
    if (name == "Quad") {
        return BuildQuad();
    }
    // An empty mesh is what Problem reports as "no triangles", so registering an unknown name is
    // refused.
    return {};
}

} // namespace engine::gles3
