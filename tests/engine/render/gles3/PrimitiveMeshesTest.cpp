/*
 * Checks the built-in shapes as plain vertex and index data, with no renderer or GL context. Each
 * shape is built by name and measured for size, normals and winding; the solids are then tested
 * for gaps by matching up their triangle edges. The last test breaks a good quad in one way at a
 * time and compares the text that Problem() returns, which is empty for a usable mesh. The loops
 * index vertices without checks of their own, so the first test asserts an empty Problem() before
 * walking a mesh.
 */
#include "engine/render/gles3/PrimitiveMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

using namespace engine::gles3;

namespace {

struct Expected {
    std::string_view name;
    glm::vec3 extent; // full size of the bounds
    bool closed;      // a solid whose normals all point away from its centre
};

TEST(PrimitiveMeshes, EachHasItsSizeUnitNormalsAndFacesThatPointOutward) {
    const Expected table[] = {
        {"Cube", {1, 1, 1}, true},    {"Sphere", {1, 1, 1}, true},   {"Cylinder", {1, 2, 1}, true},
        {"Capsule", {1, 2, 1}, true}, {"Plane", {10, 0, 10}, false}, {"Quad", {1, 1, 0}, false},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(std::string(e.name));
        const MeshData mesh = BuildPrimitive(e.name);
        ASSERT_EQ(mesh.Problem(), "");
        // The bounds start inverted, so the first vertex sets both corners.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            if (e.closed) {
                // On a convex solid centred on the origin the position itself points outward. On a
                // flat shape through the origin this product is 0, so those are exempt.
                EXPECT_GT(glm::dot(v.normal, v.position), 0.0f);
            }
        }
        EXPECT_LT(glm::length(hi - lo - e.extent), 1e-4f);
        EXPECT_LT(glm::length(hi + lo), 1e-4f) << "centred on the origin";
        // Every triangle faces the side its vertices' normals point to, and none is degenerate.
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const MeshVertex& a = mesh.vertices[mesh.indices[i]];
            const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
            const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
            // The order of the indices sets the sign: (0,0,0), (0,1,0), (1,0,0) gives (0,0,-1),
            // towards a camera looking along +z.
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << i / 3;
            ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
        }
    }
    EXPECT_EQ(BuildQuad().vertices.front().normal, glm::vec3(0, 0, -1))
        << "a quad faces a camera looking along +z";
}

TEST(PrimitiveMeshes, ClosedSolidsHaveNoOpenEdges) {
    // Positions are welded (seams double vertices); every edge of a closed surface is then shared
    // by exactly two triangles running it in opposite directions.
    for (std::string_view name : {"Cube", "Sphere", "Cylinder", "Capsule"}) {
        SCOPED_TRACE(std::string(name));
        const MeshData mesh = BuildPrimitive(name);
        // Rounds to 1/10000 of a unit, so 0.00001 and 0 both become "0" and rounding errors along
        // a seam do not split a point.
        auto key = [](glm::vec3 p) {
            return std::to_string(std::lround(p.x * 1e4)) + "," + std::to_string(std::lround(p.y * 1e4)) +
                   "," + std::to_string(std::lround(p.z * 1e4));
        };
        std::map<std::pair<std::string, std::string>, int> directed;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            for (int k = 0; k < 3; ++k) {
                const auto from = key(mesh.vertices[mesh.indices[i + k]].position);
                const auto to = key(mesh.vertices[mesh.indices[i + (k + 1) % 3]].position);
                ++directed[{from, to}];
            }
        }
        int open = 0;
        for (const auto& [edge, count] : directed) {
            const auto back = directed.find({edge.second, edge.first});
            // A missing triangle would leave its three neighbours' edges without a reverse, giving
            // 3; a count of 2 means two triangles run an edge the same way.
            open += (count != 1 || back == directed.end() || back->second != 1) ? 1 : 0;
        }
        EXPECT_EQ(open, 0);
    }
}

TEST(PrimitiveMeshes, ProblemsNameWhatIsWrong) {
    MeshData mesh = BuildQuad();
    EXPECT_EQ(mesh.Problem(), "");
    mesh.indices.push_back(0);
    EXPECT_EQ(mesh.Problem(), "index count is not a multiple of 3");
    mesh.indices = {0, 1, 4};
    EXPECT_EQ(mesh.Problem(), "index 4 beyond 4 vertices");
    // Valid indices again, so the NaN is the only problem left.
    mesh.indices = {0, 1, 2};
    mesh.vertices[1].position.x = std::nanf("");
    EXPECT_EQ(mesh.Problem(), "a vertex position is not finite");
    EXPECT_EQ(MeshData{}.Problem(), "no triangles");
    EXPECT_EQ(BuildPrimitive("Teapot").Problem(), "no triangles");
}

} // namespace
