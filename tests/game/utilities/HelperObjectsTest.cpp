/*
 * Exercises the helpers that work on scene objects, layer masks, the display, the navigation mesh
 * and debug drawing. Tests that create objects first build a local engine, act through one helper
 * and then read the result back from the transforms, renderers or recorded lines. The screen, the
 * current mesh and the debug lines are set through static calls and outlive a test body. For that
 * reason the display and mesh tests put a known state back at their end, and the circle test
 * clears the lines before it draws.
 */
#include "game/utilities/HelperObjects.h"
#include "engine/Engine.h"
#include "engine/core/Screen.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Corvane::Utilities;
using engine::GameObject;

namespace {

TEST(HelperObjects, DeleteAllChildsDestroysEveryChildAtOnce) {
    engine::Engine engine;
    GameObject& parent = GameObject::Create("field");
    std::vector<engine::ObjectRef<GameObject>> children;
    for (int i = 0; i < 3; ++i) {
        GameObject& child = GameObject::Create("block", &parent.GetTransform());
        // The grandchild makes sure that a child with children of its own is removed too.
        GameObject::Create("leaf", &child.GetTransform());
        children.emplace_back(child);
    }
    Helper::DeleteAllChilds(parent.GetTransform());
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0u); // without waiting for the end of the frame
    // The references were taken before the call, so they show that the objects themselves are
    // gone, not merely detached from the parent.
    for (const auto& child : children) {
        EXPECT_FALSE(child);
    }
    Helper::DeleteAllChilds(parent.GetTransform()); // nothing left: nothing happens
}

TEST(HelperObjects, FullObjectPathJoinsTheAncestorsNames) {
    engine::Engine engine;
    GameObject& root = GameObject::Create("Root");
    GameObject& child = GameObject::Create("Child", &root.GetTransform());
    GameObject& leaf = GameObject::Create("Leaf", &child.GetTransform());
    EXPECT_EQ(Helper::FullObjectPath(leaf), "Root/Child/Leaf");
    EXPECT_EQ(Helper::FullObjectPath(root), "Root");
}

TEST(HelperObjects, LayerMaskTestsTheLayerModuloThirtyTwo) {
    struct Case {
        int layer;
        std::uint32_t mask;
        bool expected;
    };
    // Layer 33 wraps to bit 1, 64 to bit 0 and -1 to bit 31, so negative layers count back from
    // the top. The mask 0xffffffdf has every bit set except bit 5, which is why layer 5 fails
    // there.
    const Case cases[] = {{1, 0b10, true},        {33, 0b10, true},     {0, 0b10, false},
                          {31, 1u << 31, true},   {-1, 1u << 31, true}, {64, 0b1, true},
                          {5, 0xffffffdfu, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Helper::IsInLayerMask(c.layer, c.mask), c.expected) << c.layer << " in " << c.mask;
    }
}

TEST(HelperObjects, DisplayQueriesFollowTheScreen) {
    struct Case {
        int width, height;
        float dpi;
        bool narrow, shortDisplay, bigTablet;
    };
    // Narrowness depends on width over height alone: 1080/2400 = 0.45 is narrow and 0.5625 is not.
    // The other two need inches, pixels over dpi, so a dpi of 0 must give false for both.
    const Case cases[] = {
        {1080, 1920, 440, false, false, false}, // 0.5625 wide, 4.36 in tall
        {1080, 2400, 440, true, false, false},  // a tall phone
        {1125, 2436, 458, true, false, false},  // not an iPhone in this build, but narrow
        {720, 1280, 320, false, true, false},   // 4.0 in tall
        {1536, 2048, 264, false, false, true},  // 5.8 in wide
        {1536, 2048, 0, false, false, false},   // unknown density: no guesses
    };
    for (const Case& c : cases) {
        engine::Screen::Set(c.width, c.height, c.dpi);
        EXPECT_FALSE(Helper::IsIphoneX());
        EXPECT_EQ(Helper::IsNarrowDisplay(), c.narrow) << c.width << "x" << c.height;
        EXPECT_EQ(Helper::IsShortDisplay(), c.shortDisplay) << c.width << "x" << c.height;
        EXPECT_EQ(Helper::IsBigTablet(), c.bigTablet) << c.width << "x" << c.height;
    }
    // The screen size is static, so later tests would otherwise see the last case with its density
    // of 0.
    engine::Screen::Set(1080, 1920, 440);
}

TEST(HelperObjects, NavPathLengthUsesTheCurrentMesh) {
    // This has to run before the first SetCurrent, while no mesh is installed.
    EXPECT_EQ(Helper::GetNavPathLength({-5, 0, 0}, {5, 0, 0}), 0.0f); // no mesh

    engine::NavMeshGeometry open, walled, split;
    for (auto* g : {&open, &walled}) {
        g->AddQuad({-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10});
    }
    // The wall stands on the floor and covers z from -6 to 6, which leaves a way round at both
    // ends of the 20 by 20 floor.
    walled.AddBox({0, 1.5f, 0}, {1, 3, 12});
    // Two separate floors with a gap of 4 units between x = -2 and x = 2, so no complete path can
    // join them.
    split.AddQuad({-10, 0, -5}, {-10, 0, 5}, {-2, 0, 5}, {-2, 0, -5});
    split.AddQuad({2, 0, -5}, {2, 0, 5}, {10, 0, 5}, {10, 0, -5});
    auto openMesh = engine::NavMesh::Build(open);
    auto walledMesh = engine::NavMesh::Build(walled);
    auto splitMesh = engine::NavMesh::Build(split);
    ASSERT_TRUE(openMesh && walledMesh && splitMesh);

    engine::NavMesh::SetCurrent(openMesh.get());
    EXPECT_NEAR(Helper::GetNavPathLength({-5, 0, -1}, {4, 0, 3}), std::hypot(9.0f, 4.0f), 0.05f);
    EXPECT_NEAR(Helper::GetNavPathLength({1, 0, 1}, {1, 0, 1}), 0.0f, 1e-4f);
    engine::NavMesh::SetCurrent(walledMesh.get());
    // The straight line is 10 long. Round a corner at z = 6 each side takes hypot(4.5, 6) = 7.5,
    // and with the wall's thickness of 1 that makes at least 16.
    EXPECT_GT(Helper::GetNavPathLength({-5, 0, 0}, {5, 0, 0}), 15.0f); // round the wall's end
    engine::NavMesh::SetCurrent(splitMesh.get());
    EXPECT_EQ(Helper::GetNavPathLength({-6, 0, 0}, {6, 0, 0}), 0.0f);   // only a partial path
    EXPECT_EQ(Helper::GetNavPathLength({-6, 0, 0}, {-6, 40, 0}), 0.0f); // no mesh near the goal
    // The meshes are owned by locals of this test, so the current pointer must be cleared before
    // they are destroyed.
    engine::NavMesh::SetCurrent(nullptr);
}

TEST(HelperObjects, DebugCubeSitsAtTheWorldPositionWithItsSizeAndColour) {
    engine::Engine engine;
    GameObject& parent = GameObject::Create("debug");
    // The parent is moved, turned and scaled so that a position wrongly taken as local would end
    // up elsewhere. The size, by contrast, is expected unchanged as the local scale.
    parent.GetTransform().SetPosition({1, 2, 3});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale(glm::vec3(2));
    const glm::vec4 red(1, 0, 0, 1);

    GameObject& cube =
        Helper::CreateDebugCube({5, 0, -1}, glm::vec3(0.5f, 1, 2), red, &parent.GetTransform());
    EXPECT_EQ(cube.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_LT(glm::distance(cube.GetTransform().Position(), glm::vec3(5, 0, -1)), 1e-4f);
    EXPECT_EQ(cube.GetTransform().LocalScale(), glm::vec3(0.5f, 1, 2));
    auto* renderer = cube.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->Mesh(), "Cube");
    EXPECT_EQ(renderer->SharedMaterial()->Color(), red);

    GameObject& loose = Helper::CreateDebugCube({0, 1, 0}, 0.25f, red);
    EXPECT_EQ(loose.GetTransform().Parent(), nullptr);
    EXPECT_EQ(loose.GetTransform().LocalScale(), glm::vec3(0.25f));
    // Two cubes of the same colour still have separate materials, so recolouring one leaves the
    // other alone.
    EXPECT_NE(loose.GetComponent<engine::Renderer>()->SharedMaterial(), renderer->SharedMaterial());
}

TEST(HelperObjects, DebugCircleIsThirtyJoinedSegmentsOnTheRing) {
    engine::Engine engine;
    engine::DebugDraw::Clear();
    const glm::vec3 c(1, 2, 3);
    const float r = 2.0f;
    Helper::DrawDebugCircle(c, r, glm::vec4(0, 1, 0, 1));
    const auto& lines = engine::DebugDraw::Lines();
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines.front().from, glm::vec3(c.x + r, c.y, c.z));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Segment i ends at (i + 1) * 12 degrees, so the first runs from 0 to 12 and the last
        // closes the ring at 360. The ring lies flat in x and z at the height of the centre.
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / 30.0f;
        const glm::vec3 end(c.x + r * std::cos(a), c.y, c.z + r * std::sin(a));
        EXPECT_LT(glm::distance(lines[i].to, end), 1e-5f) << i;
        if (i > 0) {
            // Exact equality holds only if each segment starts from the very point where the
            // previous one ended.
            EXPECT_EQ(lines[i].from, lines[i - 1].to);
        }
    }
    // The closing point comes from the sine and cosine of a rounded full turn, so it needs a
    // tolerance.
    EXPECT_LT(glm::distance(lines.back().to, lines.front().from), 1e-5f);
    engine.Tick(1.0 / 60);
    EXPECT_TRUE(engine::DebugDraw::Lines().empty()); // one frame only
}

} // namespace
