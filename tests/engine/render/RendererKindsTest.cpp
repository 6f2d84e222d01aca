#include "engine/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "engine/render/OutlineEffect.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

TEST(SkinnedMeshRenderer, BlendShapesByNameAndIndexWithClampedWeights) {
    Engine engine;
    GameObject& nozzle = GameObject::Create("nozzle");
    auto& skin =
        nozzle.AddComponent<SkinnedMeshRenderer>("Nozzle", std::vector<std::string>{"Widen", "Bend"});
    EXPECT_EQ(skin.BlendShapeCount(), 2);
    EXPECT_EQ(skin.GetBlendShapeIndex("Bend"), 1);
    EXPECT_EQ(skin.GetBlendShapeIndex("Twist"), -1);
    EXPECT_EQ(skin.GetBlendShapeName(0), "Widen");

    struct Case {
        float written;
        float read;
    };
    for (const Case c : {Case{50.0f, 50.0f}, Case{100.0f, 100.0f}, Case{130.0f, 100.0f}, Case{-5.0f, 0.0f}}) {
        skin.SetBlendShapeWeight(0, c.written);
        EXPECT_FLOAT_EQ(skin.GetBlendShapeWeight(0), c.read) << c.written;
    }
    EXPECT_FLOAT_EQ(skin.GetBlendShapeWeight(1), 0.0f); // each shape has its own weight
    skin.SetBlendShapeWeight(5, 40.0f);                 // no such shape: ignored
    skin.SetBlendShapeWeight(-1, 40.0f);
    EXPECT_FLOAT_EQ(skin.GetBlendShapeWeight(5), 0.0f);

    skin.SetMesh("Other", {"Open"}); // a new mesh brings its own shapes at rest
    EXPECT_EQ(skin.GetBlendShapeIndex("Widen"), -1);
    EXPECT_FLOAT_EQ(skin.GetBlendShapeWeight(0), 0.0f);
}

TEST(TrailRenderer, LaysPointsAtTheMinimumDistanceAndDropsThemAfterTheirLifetime) {
    Engine engine;
    GameObject& money = GameObject::Create("money");
    auto& trail = money.AddComponent<TrailRenderer>();
    trail.PointLifetime = 1.0f;
    trail.MinVertexDistance = 0.25f;
    const double frame = 0.125; // exact in binary, so ages compare exactly
    engine.Tick(frame);
    ASSERT_EQ(trail.PositionCount(), 1);

    money.GetTransform().SetPosition({0.2f, 0, 0}); // too close to the last point
    engine.Tick(frame);
    EXPECT_EQ(trail.PositionCount(), 1);
    for (int i = 1; i <= 3; ++i) {
        money.GetTransform().SetPosition({0.2f + 0.3f * static_cast<float>(i), 0, 0});
        engine.Tick(frame);
    }
    ASSERT_EQ(trail.PositionCount(), 4);
    EXPECT_EQ(trail.GetPosition(0), glm::vec3(0, 0, 0)); // oldest first
    EXPECT_NEAR(trail.GetPosition(3).x, 1.1f, 1e-5f);

    // At rest the trail shortens from its tail until only the newest point remains.
    engine.Run(3, frame);
    EXPECT_EQ(trail.PositionCount(), 4);
    engine.Tick(frame);
    EXPECT_EQ(trail.PositionCount(), 3); // the first point has lived its second
    engine.Run(3, frame);
    EXPECT_EQ(trail.PositionCount(), 1);

    trail.Emitting = false;
    engine.Run(8, frame);
    EXPECT_EQ(trail.PositionCount(), 0);
    trail.Emitting = true;
    engine.Tick(frame);
    trail.Clear();
    EXPECT_EQ(trail.PositionCount(), 0);

    // Switched off, moved, switched on: no streak from the old place.
    engine.Tick(frame);
    trail.SetEnabled(false);
    money.GetTransform().SetPosition({50.0f, 0, 0});
    trail.SetEnabled(true);
    engine.Tick(frame);
    ASSERT_EQ(trail.PositionCount(), 1);
    EXPECT_EQ(trail.GetPosition(0), glm::vec3(50, 0, 0));
}

TEST(Outline, DrawnForMarkedRenderersWhileTheMainCameraEffectIsOn) {
    Engine engine;
    EXPECT_FALSE(OutlineEffect::SetOnMainCamera(true)); // no main camera yet
    GameObject& cameraObject = GameObject::Create("camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();

    GameObject& money = CreatePrimitive(PrimitiveType::Cube, "money");
    GameObject& gem = CreatePrimitive(PrimitiveType::Sphere, "gem", &money.GetTransform());
    auto* body = money.GetComponent<MeshRenderer>();
    auto* child = gem.GetComponent<MeshRenderer>();
    auto& outline = money.AddComponent<Outline>();
    EXPECT_TRUE(body->OutlineEnabled());
    EXPECT_TRUE(child->OutlineEnabled());
    EXPECT_FALSE(OutlineEffect::Draws(*body)); // the camera has no effect yet

    EXPECT_TRUE(OutlineEffect::SetOnMainCamera(true));
    EXPECT_TRUE(OutlineEffect::IsOnMainCamera());
    EXPECT_TRUE(OutlineEffect::Draws(*body));
    EXPECT_TRUE(OutlineEffect::SetOnMainCamera(false)); // the debug toggle
    EXPECT_FALSE(OutlineEffect::IsOnMainCamera());
    EXPECT_FALSE(OutlineEffect::Draws(*body));
    OutlineEffect::SetOnMainCamera(true);

    outline.SetEnabled(false); // a collected money drops its outline
    EXPECT_FALSE(body->OutlineEnabled());
    EXPECT_FALSE(OutlineEffect::Draws(*child));
    outline.SetEnabled(true);
    EXPECT_TRUE(OutlineEffect::Draws(*child));
    EXPECT_EQ(cameraObject.GetComponents<OutlineEffect>().size(), 1u);
}

} // namespace
