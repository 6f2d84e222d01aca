// A collectable being collected: credited once at the first vacuum contact, pulled to the moving
// pipe's mouth, counted for its tree (or the grass field), and hopping along the arm's pieces.
#include "game/farm_land/Collectable.h"

#include "tests/game/farm_land/TreesTestSupport.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace trees_test;

class CollectableTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree = &rig.AddTree("Tree/Money");
        arm = &rig.AddArm(5, 1.0f, {3.0f, 0.0f, -2.0f});
        rig.Start();
    }

    // Money of the grass field: one loose bundle without a tree, come to rest.
    Collectable& LooseMoney(glm::vec3 at = {0.0f, 0.0f, 2.0f}) {
        std::vector<Collectable*> spawned =
            rig.collectables->SpawnCollectibles(1, at, TreeCollectablesType::Regular);
        EXPECT_EQ(spawned.size(), 1u);
        rig.Run(2.0);
        return *spawned.front();
    }
    // A vacuum collider right on `collectable`.
    engine::GameObject& VacuumOn(const Collectable& collectable, int layer = VACUUM_LAYER) {
        return rig.AddTool(layer, collectable.GetTransform().Position(), 0.3f);
    }
    bool ColliderOn(const Collectable& c) const { return c.m_Collider->Enabled(); }

    FieldRig rig;
    Trees* tree = nullptr;
    ArmController* arm = nullptr;
};

TEST_F(CollectableTest, TheFirstVacuumContactCreditsTheValueOnceAndTakesTheBodyOutOfPhysics) {
    Collectable& money = LooseMoney();
    const int before = rig.Balance();
    VacuumOn(money);
    rig.engine.Tick(0.02);
    EXPECT_EQ(rig.Balance(), before + money.Value());
    EXPECT_GT(money.Value(), 0);
    EXPECT_FALSE(ColliderOn(money));
    EXPECT_TRUE(money.m_Rigidbody->IsKinematic());
    EXPECT_TRUE(money.m_TrailRenderer->Enabled());
    EXPECT_FALSE(money.IsCollected()); // the trip starts once it reached the pipe

    rig.Run(2.0);
    EXPECT_EQ(rig.Balance(), before + money.Value());
}

// Tank, target and layer gate the contact; a refused collectable stays and can be taken later.
TEST_F(CollectableTest, ATouchWhileTheTargetStandsOrTheTankIsEmptyOrByAnotherLayerLeavesItThere) {
    Collectable& money = LooseMoney();
    const int before = rig.Balance();
    struct Case {
        const char* name;
        bool moving;
        float energy;
        int layer;
    };
    const Case cases[] = {{"target still", false, 100.0f, VACUUM_LAYER},
                          {"tank empty", true, 0.0f, VACUUM_LAYER},
                          {"saw layer", true, 100.0f, FINS_LAYER}};
    for (const Case& c : cases) {
        rig.target->SetIsMoving(c.moving);
        rig.tank->m_CurrentEnergyAmount = c.energy;
        engine::GameObject& tool = VacuumOn(money, c.layer);
        rig.Run(0.2);
        EXPECT_EQ(rig.Balance(), before) << c.name;
        EXPECT_TRUE(ColliderOn(money)) << c.name;
        engine::Object::DestroyImmediate(&tool);
    }
    rig.target->SetIsMoving(true);
    rig.tank->m_CurrentEnergyAmount = 100.0f;
    VacuumOn(money);
    rig.engine.Tick(0.02);
    EXPECT_EQ(rig.Balance(), before + money.Value());
}

// The pull follows the pipe: its mouth, one unit back along the pipe, is read at every step.
TEST_F(CollectableTest, ItIsPulledToTheMouthOfTheMovingPipeInAFifthOfASecond) {
    Collectable& money = LooseMoney();
    engine::GameObject& vacuum = VacuumOn(money);
    rig.engine.Tick(0.02);
    ASSERT_FALSE(ColliderOn(money));
    vacuum.GetTransform().SetPosition({1.0f, 1.5f, 4.0f});
    vacuum.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f}); // the pipe now points along +x
    const double pulledAt = engine::Time::Now();
    rig.engine.RunUntil([&] { return money.IsCollected(); }, 100, 0.01);
    EXPECT_NEAR(engine::Time::Now() - pulledAt, 0.2, 0.03);
    const glm::vec3 p = money.GetTransform().Position();
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1.5f, 1e-4f);
    EXPECT_NEAR(p.z, 4.0f, 1e-4f);
}

// Five pieces: five hops of 0.2 s from the tip back to the base, one forced light pulse after
// the first, then the collectable switches off.
TEST_F(CollectableTest, ItHopsAlongEveryPieceTipFirstWithOnePulseAfterTheFirstHop) {
    Collectable& money = LooseMoney();
    VacuumOn(money);
    rig.engine.RunUntil([&] { return money.IsCollected(); }, 100, 0.01);
    const int pulsesAtStart = rig.LightPulses();

    std::vector<std::string> hops;
    std::vector<int> pulsesWhenLeaving;
    const double startedAt = engine::Time::Now();
    while (money.GetGameObject().ActiveSelf() && engine::Time::Now() - startedAt < 3.0) {
        const engine::Transform* parent = money.GetTransform().Parent();
        if (hops.empty() || hops.back() != parent->GetGameObject().Name()) {
            hops.push_back(parent->GetGameObject().Name());
            pulsesWhenLeaving.push_back(rig.LightPulses() - pulsesAtStart);
            EXPECT_FLOAT_EQ(money.GetTransform().LocalEulerAngles().y, 90.0f);
        }
        rig.engine.Tick(0.01);
    }
    EXPECT_EQ(hops, (std::vector<std::string>{"ArmPiece (4)", "ArmPiece (3)", "ArmPiece (2)", "ArmPiece (1)",
                                              "ArmPiece (0)"}));
    EXPECT_EQ(pulsesWhenLeaving, (std::vector<int>{0, 1, 1, 1, 1}));
    EXPECT_EQ(rig.LightPulses() - pulsesAtStart, 1);
    EXPECT_NEAR(engine::Time::Now() - startedAt, 1.0, 0.06);
    EXPECT_FALSE(money.GetGameObject().ActiveSelf());
    EXPECT_EQ(money.GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_NEAR(money.GetTransform().LocalScale().x, 0.45f, 1e-5f);
}

TEST_F(CollectableTest, GrassMoneyIsCreditedAndTravelsButCountsForTheGrassField) {
    Collectable& money = LooseMoney();
    const int before = rig.Balance();
    VacuumOn(money);
    rig.Run(2.0);
    EXPECT_EQ(rig.Balance(), before + money.Value());
    EXPECT_EQ(rig.grass->NoOfParticleCollected(), 1);
    EXPECT_EQ(rig.field->CurrentCollectedMoney(), 0.0f);
    EXPECT_FALSE(money.GetGameObject().ActiveSelf());
}

// A tree of four: each collectable adds a quarter of a tree to the field's collected money; the
// tree is harvested when the fourth starts its trip, not before.
TEST_F(CollectableTest, FourCollectablesOfATreeAddAQuarterEachAndTheFourthHarvestsTheTree) {
    ASSERT_EQ(tree->GetCollectiblesNoOnTree(), 4);
    tree->ActiveWetSoil(true);
    tree->m_CuttingSpeed = 100.0f;
    engine::GameObject& saw = rig.AddTool(FINS_LAYER, {0.0f, 0.6f, 0.0f});
    rig.engine.RunUntil([&] { return tree->CurrentTreeState() == TreeState::Chopped; }, 20, 0.02);
    engine::Object::DestroyImmediate(&saw);
    rig.Run(2.0);

    const int before = rig.Balance();
    for (std::size_t i = 0; i < tree->m_Fruits.size(); ++i) {
        Collectable& fruit = *tree->m_Fruits[i];
        ASSERT_TRUE(ColliderOn(fruit)) << i;
        engine::GameObject& vacuum = VacuumOn(fruit);
        rig.engine.RunUntil([&] { return fruit.IsCollected(); }, 100, 0.01);
        engine::Object::DestroyImmediate(&vacuum);
        EXPECT_FLOAT_EQ(rig.field->CurrentCollectedMoney(), 0.25f * static_cast<float>(i + 1)) << i;
        EXPECT_EQ(tree->CurrentTreeState() == TreeState::CollectedMoney, i == 3) << i;
    }
    EXPECT_EQ(rig.Balance(), before + tree->GetCollectableAmount());
    EXPECT_EQ(rig.grass->NoOfParticleCollected(), 0);
}

} // namespace
