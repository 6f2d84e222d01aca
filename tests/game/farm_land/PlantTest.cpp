// Decorative plants: the bend handed to their renderers, its release, the random turns at start,
// and the effector that drives them through its trigger ball; the grass carpet's bend point.
#include "game/farm_land/Plant.h"

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"
#include "game/controllers/tip/GameLayers.h"
#include "game/core/LevelControllerBase.h"
#include "game/farm_land/GrassSwayController.h"
#include "game/farm_land/PlantEffector.h"
#include "game/utilities/RandomNumber.h"
#include "tests/game/core/ScenePartsSupport.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using Corvane::Core::LevelStateCollectionBase;

// Both ids are looked up during static initialisation, before a test has created its Engine, so
// ToId has to work without one.
const int STRENGTH = engine::ShaderProperty::ToId("_EffectStrength");
const int POSITION = engine::ShaderProperty::ToId("_EffectorPosition");

// Builds a plant without the game's scene setup: the primitive brings the Renderer, which is then
// listed in m_Renderers by hand. An Engine must be alive, and the returned reference is good only
// as long as that Engine's objects are.
Plant& MakePlant(glm::vec3 at, engine::Renderer** rendererOut = nullptr) {
    engine::GameObject& go = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Plant");
    go.GetTransform().SetPosition(at);
    go.SetLayer(Pelloria::Constants::GameLayers::PLANTS);
    auto& plant = go.AddComponent<Plant>();
    auto* renderer = go.GetComponent<engine::Renderer>();
    plant.m_Renderers.push_back(renderer);
    if (rendererOut) {
        *rendererOut = renderer;
    }
    return plant;
}

// Calls Sway directly, without an effector. The plant stands 0.5 from the origin with a range of
// 2, so the bend is 1 - 0.5 / 2 = 0.75. A blade distance of 0.4 falls short of the plant and adds
// nothing; 0.6 reaches it, giving 0.75 + 0.3 = 1.05 (not capped at 1) or 0.75 - 0.3 = 0.45.
TEST(PlantTest, StrengthFadesWithDistanceAndTheShiverIsAddedOnlyNearTheBlade) {
    engine::Engine engine;
    engine::Renderer* renderer = nullptr;
    Plant& plant = MakePlant({0.5f, 0.0f, 0.0f}, &renderer);
    engine.Tick(1.0 / 60);
    struct Case {
        float bladeDistance, displacement, strength;
    };
    for (const Case& c : {Case{0.4f, 0.3f, 0.75f}, Case{0.6f, 0.3f, 1.05f}, Case{0.6f, -0.3f, 0.45f}}) {
        plant.Sway({0, 0, 0}, 2.0f, c.displacement, c.bladeDistance);
        EXPECT_FLOAT_EQ(renderer->EffectiveFloat(STRENGTH), c.strength) << c.bladeDistance;
        EXPECT_EQ(renderer->EffectiveVector(POSITION), glm::vec4(0.0f));
    }
    // The distance is now 5 against a range of 2. The strength stops at 0 instead of following the
    // line down to 1 - 5 / 2 = -1.5.
    plant.Sway({5.5f, 0, 0}, 2.0f, 0.0f, 0.0f); // beyond the range
    EXPECT_FLOAT_EQ(renderer->EffectiveFloat(STRENGTH), 0.0f);
    // Releasing means removing the property block altogether; a block holding a strength of zero
    // would not pass.
    plant.ResetSway();
    EXPECT_FALSE(renderer->HasPropertyBlock());
}

TEST(PlantTest, RandomTurnsApplyOnlyWhereAsked) {
    engine::Engine engine;
    // A fixed seed makes the turn repeatable, which the strict "greater than 0" below relies on.
    Corvane::Utilities::RandomNumber::SeedGlobalGenerator(3);
    Plant& plant = MakePlant({0, 0, 0});
    engine::Transform& body = engine::GameObject::Create("Body", &plant.GetTransform()).GetTransform();
    plant.m_Body = &body;
    // The switches are set before the first Tick because the turns are made at start.
    plant.m_RandomRotation = false;
    plant.m_RandomBodyRotation = true;
    plant.m_BodyRotation = 30.0f;
    engine.Tick(1.0 / 60);
    EXPECT_NEAR(glm::angle(plant.GetTransform().LocalRotation()), 0.0f, 1e-6f);
    const float turned = glm::degrees(glm::angle(body.LocalRotation()));
    EXPECT_GT(turned, 0.0f);
    EXPECT_LE(turned, 30.0f + 1e-3f);
    // The absolute value accepts a turn either way: glm reports a negative turn as a positive
    // angle about -y.
    EXPECT_NEAR(std::abs(glm::axis(body.LocalRotation()).y), 1.0f, 1e-4f);
}

// The plant is 1 away from the tool, so the effector range of 4 gives 1 - 1 / 4 = 0.75. The blade
// radius of 2 covers that distance, so a shiver of at most 0.5 may be added once the target moves.
TEST(PlantEffectorTest, BendsPlantsInItsBallDuringPlayAndReleasesThemWhenTheyLeave) {
    engine::Engine engine;
    engine::PhysicsWorld physics;
    engine.AddSystem(physics);
    auto& level = engine::GameObject::Create("Level").AddComponent<Corvane::Core::LevelControllerBase>();
    auto& target = scene_parts::AddTarget(false);
    scene_parts::AddTank(50.0f);

    engine::Renderer* renderer = nullptr;
    Plant& plant = MakePlant({1.0f, 0.0f, 0.0f}, &renderer);
    plant.GetGameObject().AddComponent<engine::SphereCollider>().SetRadius(0.1f);
    engine::GameObject& tool = engine::GameObject::Create("Effector");
    auto& ball = tool.AddComponent<engine::SphereCollider>();
    ball.SetIsTrigger(true);
    auto& effector = tool.AddComponent<PlantEffector>();
    effector.m_Collider = &ball;
    effector.m_Range = 2.0f;
    effector.m_EffectorRange = 4.0f;
    effector.m_BladeRadius = 2.0f;
    effector.m_BladeStrength = 0.5f;
    effector.m_BladeFrequency = 1.0f;

    engine.Run(5, 0.02);
    // The ball takes its radius from m_Range, not from m_EffectorRange, which only shapes the
    // fade.
    EXPECT_FLOAT_EQ(ball.Radius(), 2.0f);
    EXPECT_FALSE(renderer->HasPropertyBlock()) << "not Started: left alone";
    level.SetCurrentLevelState(LevelStateCollectionBase::Started);
    engine.Run(5, 0.02);
    EXPECT_FLOAT_EQ(renderer->EffectiveFloat(STRENGTH), 0.75f) << "no shiver while standing still";
    target.SetIsMoving(true);
    engine.Run(5, 0.02);
    EXPECT_NE(renderer->EffectiveFloat(STRENGTH), 0.75f) << "the shiver rides on the bend";
    EXPECT_NEAR(renderer->EffectiveFloat(STRENGTH), 0.75f, 0.5f + 1e-4f);

    // At 10 the plant is far outside the ball of radius 2, so the next physics steps end the
    // contact.
    plant.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    engine.Run(5, 0.02);
    EXPECT_FALSE(renderer->HasPropertyBlock()) << "released on leaving";
    // physics is declared after engine and so destroyed first; it has to be taken out while both
    // still exist.
    engine.RemoveSystem(physics);
}

TEST(GrassSwayControllerTest, HandsItsPositionToTheCarpetEveryFrame) {
    engine::Engine engine;
    engine::GameObject& carpet = engine::GameObject::Create("Carpet");
    auto& particles = carpet.AddComponent<engine::ParticleSystem>();
    auto& renderer = *carpet.GetComponent<engine::ParticleSystemRenderer>(); // the system's own
    engine::GameObject& point = engine::GameObject::Create("Sway");
    auto& sway = point.AddComponent<GrassSwayController>();
    sway.m_ParticleSystem = &particles;
    point.GetTransform().SetPosition({1, 2, 3});
    engine.Tick(1.0 / 60);
    EXPECT_EQ(renderer.EffectiveVector(POSITION), glm::vec4(1, 2, 3, 0));
    // The second move shows that the position is read again each frame and not just captured at
    // start.
    point.GetTransform().SetPosition({-4, 0, 5});
    engine.Tick(1.0 / 60);
    EXPECT_EQ(renderer.EffectiveVector(POSITION), glm::vec4(-4, 0, 5, 0));
}

} // namespace
