/*
 * Turns a label to match the main camera's world rotation on each tick. The camera is remembered
 * after the first lookup and replaced only once it has been destroyed, so moving the tag elsewhere
 * does not redirect the label.
 */
#include "game/utilities/BillboardFacing.h"
#include "engine/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

using namespace Corvane::Utilities;

namespace {

engine::Camera& MakeCamera(const char* name, glm::vec3 euler) {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.SetTag("MainCamera");
    go.GetTransform().SetEulerAngles(euler);
    return go.AddComponent<engine::Camera>();
}

void ExpectSameRotation(glm::quat a, glm::quat b) {
    EXPECT_LT(engine::math::Angle(a, b), 0.01f);
}

TEST(BillboardFacing, CopiesTheRememberedCameraAndLooksAgainOnlyWhenItIsGone) {
    engine::Engine engine;
    engine::Camera& first = MakeCamera("first", {30, 45, 0});
    engine::GameObject& parent = engine::GameObject::Create("parent");
    // With a turned parent, writing the camera's rotation into the label's local rotation would
    // give a visibly wrong world rotation.
    parent.GetTransform().SetEulerAngles({0, 90, 10});
    engine::GameObject& label = engine::GameObject::Create("label", &parent.GetTransform());
    label.AddComponent<BillboardFacing>();

    engine.Tick(1.0 / 60);
    ExpectSameRotation(label.GetTransform().Rotation(), first.GetTransform().Rotation());

    // Another camera becomes the main one, but the remembered one is still alive: keep it.
    first.GetGameObject().SetTag("Untagged");
    engine::Camera& second = MakeCamera("second", {0, 180, 0});
    // Turning the untagged camera tells following it apart from merely keeping the old rotation,
    // and both differ from the second camera's 180 degrees.
    first.GetTransform().SetEulerAngles({10, 0, 0});
    engine.Tick(1.0 / 60);
    ExpectSameRotation(label.GetTransform().Rotation(), first.GetTransform().Rotation());

    engine::Object::DestroyImmediate(&first.GetGameObject());
    engine.Tick(1.0 / 60);
    ExpectSameRotation(label.GetTransform().Rotation(), second.GetTransform().Rotation());

    // With no camera at all the label keeps its last rotation.
    const glm::quat last = label.GetTransform().Rotation();
    engine::Object::DestroyImmediate(&second.GetGameObject());
    engine.Tick(1.0 / 60);
    ExpectSameRotation(label.GetTransform().Rotation(), last);
}

} // namespace
