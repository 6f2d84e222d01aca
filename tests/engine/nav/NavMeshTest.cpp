/*
 * Builds navigation meshes from small hand-made floors and walls and checks the paths found on
 * them, the geometry that must be refused and the lifetime of the current mesh. Geometry is
 * collected first, turned into a mesh in one call, and then asked for paths that fill a NavPath
 * with a status and its corners.
 */
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// A floor from (x0, z0) to (x1, z1) at height 0, wound to face up.
void AddFloor(NavMeshGeometry& g, float x0, float z0, float x1, float z1) {
    // The first edge runs along +z and the next along +x; z cross x is +y, hence the upward face.
    g.AddQuad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0});
}

// Adds up the distances between neighbouring corners; a path of no corners or one has length 0.
float Length(const NavPath& path) {
    float sum = 0;
    for (std::size_t i = 1; i < path.Corners().size(); ++i) {
        sum += glm::distance(path.Corners()[i - 1], path.Corners()[i]);
    }
    return sum;
}

std::unique_ptr<NavMesh> BuildOrFail(const NavMeshGeometry& g) {
    std::vector<std::string> errors;
    auto mesh = NavMesh::Build(g, {}, &errors);
    // A failed build is only recorded here and null is still returned, so callers assert on the
    // mesh before they use it.
    EXPECT_NE(mesh, nullptr) << (errors.empty() ? "" : errors.front());
    return mesh;
}

TEST(NavMesh, StraightLineOnAnOpenFloorIsTheDistance) {
    NavMeshGeometry g;
    AddFloor(g, -10, -10, 10, 10);
    auto mesh = BuildOrFail(g);
    ASSERT_NE(mesh, nullptr);
    NavPath path;
    ASSERT_TRUE(mesh->CalculatePath({-5, 0, -3}, {6, 0, 4}, path));
    EXPECT_EQ(path.Status(), NavPathStatus::Complete);
    ASSERT_EQ(path.Corners().size(), 2u);
    EXPECT_NEAR(Length(path), glm::distance(glm::vec3(-5, 0, -3), glm::vec3(6, 0, 4)), 0.05f);
    EXPECT_NEAR(path.Corners().front().x, -5.0f, 0.01f);
    EXPECT_NEAR(path.Corners().back().z, 4.0f, 0.01f);
}

TEST(NavMesh, AWallMakesThePathGoAroundIt) {
    NavMeshGeometry g;
    AddFloor(g, -10, -10, 10, 10);
    // Takes a centre and full sizes: x from -0.5 to 0.5, y from 0 to 3.
    g.AddBox({0, 1.5f, 0}, {1, 3, 12}); // from z = -6 to 6
    auto mesh = BuildOrFail(g);
    ASSERT_NE(mesh, nullptr);
    NavPath path;
    ASSERT_TRUE(mesh->CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
    EXPECT_EQ(path.Status(), NavPathStatus::Complete);
    EXPECT_GE(path.Corners().size(), 3u);
    // Round an end of the wall: at least twice the way from (-5, 0) to (-0.5, 6.5).
    EXPECT_GT(Length(path), 2.0f * std::hypot(4.5f, 6.5f) - 0.1f);
    for (const glm::vec3& c : path.Corners()) {
        // The limits lie 0.4 outside the wall's faces at 0.5 and 6, the gap that a corner has to
        // keep.
        EXPECT_FALSE(std::abs(c.x) < 0.9f && std::abs(c.z) < 6.4f) << "a corner inside the wall's margin";
    }
}

TEST(NavMesh, UnconnectedFloorsGiveAPartialPathAndNoMeshGivesNone) {
    NavMeshGeometry g;
    AddFloor(g, -10, -5, -2, 5);
    AddFloor(g, 2, -5, 10, 5);
    auto mesh = BuildOrFail(g);
    ASSERT_NE(mesh, nullptr);
    NavPath path;
    // The call returns true for a partial path too; only the status tells whether the goal was
    // reached.
    ASSERT_TRUE(mesh->CalculatePath({-6, 0, 0}, {6, 0, 0}, path));
    EXPECT_EQ(path.Status(), NavPathStatus::Partial);
    ASSERT_FALSE(path.Corners().empty());
    EXPECT_LT(path.Corners().back().x, -2.0f); // it stops on the first floor

    // Reuses the path filled above, so the old corners must be wiped when a search fails.
    EXPECT_FALSE(mesh->CalculatePath({-6, 0, 0}, {6, 50, 0}, path)); // far above any floor
    EXPECT_EQ(path.Status(), NavPathStatus::Invalid);
    EXPECT_TRUE(path.Corners().empty());
}

TEST(NavMesh, BuildRejectsGeometryWithoutWalkableArea) {
    struct Case {
        const char* what;
        NavMeshGeometry geometry;
    };
    NavMeshGeometry downward; // a floor wound to face down
    downward.AddQuad({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5});
    NavMeshGeometry tiny; // smaller than the agent
    AddFloor(tiny, 0, 0, 0.5f, 0.5f);
    NavMeshGeometry badIndex;
    badIndex.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // Three vertices allow the indices 0 to 2; 3 points past the end.
    badIndex.indices = {0, 1, 3};
    const Case cases[] = {
        {"empty", {}}, {"facing down", downward}, {"too small", tiny}, {"bad index", badIndex}};
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_EQ(NavMesh::Build(c.geometry, {}, &errors), nullptr) << c.what;
        EXPECT_EQ(errors.size(), 1u) << c.what;
    }
}

TEST(NavMesh, CurrentIsClearedWhenItsMeshDies) {
    NavMeshGeometry g;
    AddFloor(g, -10, -10, 10, 10);
    auto mesh = BuildOrFail(g);
    // Hands over a bare pointer; the unique_ptr still owns the mesh, whose destruction has to
    // clear it.
    NavMesh::SetCurrent(mesh.get());
    EXPECT_EQ(NavMesh::Current(), mesh.get());
    mesh.reset();
    EXPECT_EQ(NavMesh::Current(), nullptr);
}

} // namespace
