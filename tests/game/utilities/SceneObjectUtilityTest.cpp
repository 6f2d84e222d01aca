/*
 * Registers a template as a function that fills in a root object, then instantiates it with and
 * without a parent. The plain call returns the new object, and the typed call returns a component
 * of it.
 */
#include "game/utilities/SceneObjectUtility.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

using namespace Corvane::Utilities;

namespace {

TEST(SceneObjectUtility, CopiesKeepTheTemplatesPlacementUnderTheirParent) {
    engine::Engine engine;
    engine::Templates::Register("Test/Piece", [](engine::GameObject& root) {
        root.GetTransform().SetLocalPosition({0, 1.5f, 0});
        root.AddComponent<engine::MeshRenderer>("Cylinder");
        engine::GameObject::Create("Joint", &root.GetTransform());
    });
    engine::GameObject& arm = engine::GameObject::Create("arm");
    arm.GetTransform().SetPosition({10, 0, 0});

    engine::GameObject& piece = SceneObjectUtility::InstantiateTemplate("Test/Piece", &arm.GetTransform());
    EXPECT_EQ(piece.GetTransform().Parent(), &arm.GetTransform());
    EXPECT_EQ(piece.GetTransform().LocalPosition(), glm::vec3(0, 1.5f, 0));
    // The local offset is kept and added to the parent's position: (10, 0, 0) + (0, 1.5, 0).
    EXPECT_EQ(piece.GetTransform().Position(), glm::vec3(10, 1.5f, 0));
    EXPECT_NE(piece.GetTransform().Find("Joint"), nullptr);

    auto* renderer = SceneObjectUtility::InstantiateTemplate<engine::MeshRenderer>("Test/Piece", nullptr);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetTransform().Parent(), nullptr);
    EXPECT_NE(&renderer->GetGameObject(), &piece);
    // The template has a MeshRenderer but no Camera, so the typed call has nothing to return and
    // gives null.
    EXPECT_EQ(SceneObjectUtility::InstantiateTemplate<engine::Camera>("Test/Piece", nullptr), nullptr);
}

} // namespace
