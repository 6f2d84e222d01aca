// The growth look: when the shader growth, the body, the fruit and the end fade run, and that
// the plain material shows again at the end.
#include "game/farm_land/PlantGrowth.h"

#include "engine/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using FarmLand::PlantGrowth;

// A plant with one renderer, a body and optionally fruit, shrunk to 0 as a hidden tree is.
struct Plant {
    // The order of these members matters: the engine must exist before any object is created, and
    // growth must come before the renderer and the root, which use its transform as their parent.
    engine::Engine engine;
    PlantGrowth& growth = engine::GameObject::Create("Plant").AddComponent<PlantGrowth>();
    engine::MeshRenderer& renderer =
        engine::GameObject::Create("Leaves", &growth.GetTransform()).AddComponent<engine::MeshRenderer>();
    engine::Transform& root = engine::GameObject::Create("Body", &growth.GetTransform()).GetTransform();
    std::vector<engine::Transform*> fruit;
    double now = 0;

    explicit Plant(int fruitCount) {
        growth.GetTransform().SetLocalScale(glm::vec3(0.0f));
        growth.m_PlantRenderers = {&renderer};
        growth.m_Root = &root;
        // The times are chosen to meet: the shader growth ends at 0.5 s, the body at 0.1 + 0.4 =
        // 0.5 s, and the first fruit starts at 0.5 s.
        growth.m_GrowDuration = 0.5f;
        growth.m_GrowthEase = engine::Ease::Linear;
        growth.m_InitialScale = 0.2f;
        growth.m_ScaleDelay = 0.1f;
        growth.m_Scale = 1.5f;
        growth.m_ScaleDuration = 0.4f;
        growth.m_HasFruits = fruitCount > 0;
        growth.m_FruitGrowthDelay = 0.5f;
        growth.m_FruitGrowthDuration = 0.3f;
        growth.m_FruitGrowthInterval = 0.2f;
        growth.m_FruitScale = {2.0f, 2.0f, 2.0f};
        for (int i = 0; i < fruitCount; ++i) {
            auto& f = engine::GameObject::Create("Fruit", &root);
            // Switched off here so that a test can see Grow switch the fruit on.
            f.SetActive(false);
            fruit.push_back(&f.GetTransform());
            growth.m_Fruits.emplace_back(&f.GetTransform());
        }
    }
    void RunUntil(double t) {
        // The time is absolute, and a time already passed runs no frame, so calls must go forward.
        // The small margin keeps rounding in the summed 0.01 steps from adding an extra frame.
        while (now < t - 1e-9) {
            engine.Tick(0.01);
            now += 0.01;
        }
    }
    std::optional<float> Enabled() const {
        return renderer.Overrides().Float(PlantGrowth::GrowthEnabledId());
    }
    std::optional<float> Growth() const { return renderer.Overrides().Float(PlantGrowth::GrowthId()); }
};

TEST(PlantGrowth, WithoutFruitTheLookEndsOneSecondAfterTheShaderGrowth) {
    Plant p(0);
    p.growth.Grow();
    p.RunUntil(0.02);
    EXPECT_EQ(p.growth.GetTransform().LocalScale(), glm::vec3(1.0f)) << "a hidden plant shows";
    ASSERT_TRUE(p.Growth().has_value());
    // Two frames make 0.02 / 0.5 = 0.04 of the growth, hence a value between 0 and 0.1.
    EXPECT_GT(*p.Growth(), 0.0f);
    EXPECT_LT(*p.Growth(), 0.1f);
    EXPECT_EQ(p.Enabled(), 1.0f);

    p.RunUntil(0.48);
    // 0.48 / 0.5 = 0.96. One frame is worth 0.02, so the tolerance allows for being a frame early
    // or late.
    EXPECT_NEAR(*p.Growth(), 0.96f, 0.03f) << "linear over 0.5 s";
    EXPECT_EQ(p.Enabled(), 1.0f) << "the fade waits for the growth";
    p.RunUntil(0.6);
    EXPECT_EQ(p.Growth(), 1.0f);
    EXPECT_EQ(p.root.LocalScale(), glm::vec3(1.5f)) << "the body has reached its scale (0.1 + 0.4 s)";
    p.RunUntil(1.0);
    ASSERT_TRUE(p.Enabled().has_value());
    // Halfway, OutQuad has covered 1 - 0.5 x 0.5 = 0.75 of the way from 1 to 0, which leaves 0.25.
    EXPECT_NEAR(*p.Enabled(), 0.25f, 0.05f) << "halfway through the fade from 0.5 s (OutQuad)";
    p.RunUntil(1.45);
    EXPECT_TRUE(p.renderer.HasPropertyBlock()) << "still fading";
    p.RunUntil(1.55);
    EXPECT_FALSE(p.renderer.HasPropertyBlock()) << "the plain material shows after 0.5 + 1 s";
}

TEST(PlantGrowth, FruitPopsOneAfterTheOtherAndTheFadeWaitsForTheLast) {
    Plant p(3);
    p.growth.Grow();
    for (engine::Transform* f : p.fruit) {
        // The fruit is active from the first moment, and only its zero scale hides it until its
        // turn comes.
        EXPECT_TRUE(f->GetGameObject().ActiveSelf());
        EXPECT_EQ(f->LocalScale(), glm::vec3(0.0f));
    }
    // Fruit i starts at 0.5 + 0.2 i s.
    const double starts[] = {0.5, 0.7, 0.9};
    for (std::size_t i = 0; i < 3; ++i) {
        // The checks bracket each start and stay in ascending order: 0.48, 0.53, 0.68, 0.73, 0.88
        // and 0.93 s.
        p.RunUntil(starts[i] - 0.02);
        EXPECT_EQ(p.fruit[i]->LocalScale(), glm::vec3(0.0f)) << "fruit " << i << " before its start";
        p.RunUntil(starts[i] + 0.03);
        EXPECT_GT(p.fruit[i]->LocalScale().x, 0.0f) << "fruit " << i << " after its start";
    }
    p.RunUntil(1.38);
    // The last fruit is full at 0.9 + 0.3 = 1.2 s, but the fade counts the interval three times
    // and not twice, so it waits until 1.4 s.
    EXPECT_EQ(p.fruit[2]->LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(p.Enabled(), 1.0f) << "the fade starts at 0.5 + 0.3 + 0.2 x 3 = 1.4 s";
    p.RunUntil(1.45);
    ASSERT_TRUE(p.Enabled().has_value());
    EXPECT_LT(*p.Enabled(), 1.0f);
    // The fade lasts 1 s from 1.4 s, so the property block is gone by 2.4 s.
    p.RunUntil(2.45);
    EXPECT_FALSE(p.renderer.HasPropertyBlock());
}

} // namespace
