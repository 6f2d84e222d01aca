// The collectables manager: which template each type uses, creating and throwing new
// collectables, throwing a tree's own collectables again, and clearing.
#include "game/farm_land/CollectablesManager.h"

#include "game/utilities/ArgumentErrors.h"
#include "tests/game/farm_land/TreesTestSupport.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace {

using namespace trees_test;
using Corvane::Utilities::RandomNumber;

// GoogleTest builds a new fixture for each test, so collectables thrown in one test never reach
// the next. The random generator is global rather than part of the rig, which is why a test that
// depends on its values seeds it itself.
class CollectablesManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree = &rig.AddTree("Tree/Money", 1.0f, 3.0f);
        rig.Start();
    }
    CollectablesManager& Manager() { return *rig.collectables; }

    FieldRig rig;
    Trees* tree = nullptr;
};

TEST_F(CollectablesManagerTest, EachTypeHasItsTemplateAndAnyOtherValueIsOutOfRange) {
    EXPECT_EQ(Manager().GetCurrentCollectible(TreeCollectablesType::Regular), "Collectable/Money");
    EXPECT_EQ(Manager().GetCurrentCollectible(TreeCollectablesType::Fruits), "Collectable/Gold");
    EXPECT_EQ(Manager().GetCurrentCollectible(TreeCollectablesType::Diamond), "Collectable/DiamondRing");
    // The cast gets past the enum's type check. For 3 the full expected message is
    // "treeCollectablesType: 3 is not a collectables type".
    for (const int value : {3, -1}) {
        try {
            Manager().GetCurrentCollectible(static_cast<TreeCollectablesType>(value));
            // Reached only when the call returns normally; without it a missing exception would
            // pass unnoticed.
            ADD_FAILURE() << value << " was accepted";
        } catch (const Corvane::Utilities::ArgumentOutOfRangeError& error) {
            EXPECT_EQ(error.ParamName(), "treeCollectablesType");
            EXPECT_EQ(std::string(error.what()),
                      "treeCollectablesType: " + std::to_string(value) + " is not a collectables type");
        }
    }
}

// The draws come in a fixed order per collectable — dx, dz, then the throw's strength, torque x
// and torque z — so a replay of the generator tells where each one was placed.
TEST_F(CollectablesManagerTest, NewCollectablesArePlacedAboveThePlantWithRandomOffsetsAndThrown) {
    // The plant stands away from the origin on x and z, so offsets wrongly taken from the origin
    // would show.
    const glm::vec3 plant{2.0f, 0.0f, 5.0f};
    RandomNumber::SeedGlobalGenerator(42);
    const std::vector<Collectable*> made =
        Manager().SpawnCollectibles(3, plant, TreeCollectablesType::Diamond, tree);

    // Seeding again rewinds the sequence to the first draw of the spawn. Each collectable uses
    // five draws, so the second one's dx is the sixth draw; an extra draw in the spawn code would
    // shift every later expectation.
    RandomNumber::SeedGlobalGenerator(42);
    ASSERT_EQ(made.size(), 3u);
    for (Collectable* c : made) {
        const float dx = RandomNumber::GetNextRandomNumber(-0.4f, 0.4f);
        const float dz = RandomNumber::GetNextRandomNumber(-0.4f, 0.4f);
        // These three results are dropped, but the draws must still be made to keep the replay in
        // step for the next collectable.
        RandomNumber::GetNextRandomNumber(rig.data.force);
        RandomNumber::GetNextRandomNumber(-0.3f, 0.3f);
        RandomNumber::GetNextRandomNumber(-0.3f, 0.3f);
        // Read before the engine runs, so the throw has not moved anything yet: x lies within 1.6
        // to 2.4, z within 4.6 to 5.4, and y is 1.
        const glm::vec3 p = c->GetTransform().Position();
        EXPECT_FLOAT_EQ(p.x, plant.x + dx);
        EXPECT_FLOAT_EQ(p.y, plant.y + 1.0f);
        EXPECT_FLOAT_EQ(p.z, plant.z + dz);
        // glm's constructor takes w first, so this is the identity rotation.
        EXPECT_EQ(c->GetTransform().Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_EQ(c->GetTransform().Parent(), &Manager().GetTransform());
        EXPECT_EQ(c->ParentTree(), tree);
        EXPECT_EQ(c->Value(), rig.data.Collectable(TreeCollectablesType::Diamond).value);
    }

    // Thrown: away from the plant and spinning about y.
    std::vector<glm::vec3> before;
    for (Collectable* c : made) {
        before.push_back(c->GetTransform().Position());
    }
    rig.engine.Run(3, 0.02);
    for (std::size_t i = 0; i < made.size(); ++i) {
        const glm::vec3 now = made[i]->GetTransform().Position();
        // Only x and z count here. A positive dot product means the movement is within 90 degrees
        // of straight outwards: out (0.2, -0.1) and moved (0.02, -0.01) give 0.005.
        const glm::vec2 out = glm::vec2(before[i].x - plant.x, before[i].z - plant.z);
        const glm::vec2 moved = glm::vec2(now.x - before[i].x, now.z - before[i].z);
        EXPECT_GT(glm::dot(out, moved), 0.0f) << i;
        EXPECT_GT(now.y, before[i].y) << i;
        EXPECT_GT(made[i]->m_Rigidbody->AngularVelocity().y, 0.0f) << i;
    }
    // With the tree argument left out, the collectable belongs to no tree.
    EXPECT_TRUE(Manager().SpawnCollectibles(2, plant, TreeCollectablesType::Regular).front()->ParentTree() ==
                nullptr);
}

// A tree's own collectables are reused: thrown again, each is back where the tree template
// placed it, at its size, not collected, with its collider and outline on and its trail off.
TEST_F(CollectablesManagerTest, ThrowingATreesCollectablesAgainResetsThemToTheTemplatePlacement) {
    Collectable& fruit = *tree->m_Fruits.front();
    const glm::vec3 placed = fruit.InitialPosition();
    // The template's positions are local to the tree, so they are converted to world space first;
    // the tolerance below allows for rounding in that conversion.
    const glm::vec3 authored =
        tree->GetTransform().TransformPoint(rig.data.trees.front().collectablePositions.front());
    EXPECT_LT(glm::distance(placed, authored), 1e-5f);

    // The first throw and a second of running carry the fruit off, so the position check after the
    // next throw proves a real reset.
    Manager().SpawnFruitCollectable(tree->m_Fruits, tree->GetTransform().Position(), tree);
    rig.Run(1.0);
    // Each property is set to the opposite of what the throw must restore; otherwise a throw that
    // forgot one could still pass.
    fruit.m_Collider->SetEnabled(false);
    fruit.m_Rigidbody->SetIsKinematic(true);
    fruit.m_TrailRenderer->SetEnabled(true);
    fruit.m_OutlineEffect->SetEnabled(false);
    fruit.SetIsCollected(true);
    fruit.GetTransform().SetLocalScale(glm::vec3(0.45f));

    Manager().SpawnFruitCollectable(tree->m_Fruits, tree->GetTransform().Position(), tree);
    // Exact equality is possible because no step has run since the throw.
    EXPECT_EQ(fruit.GetTransform().Position(), placed);
    EXPECT_EQ(fruit.GetTransform().LocalScale(), fruit.InitialScale());
    EXPECT_FALSE(fruit.IsCollected());
    EXPECT_TRUE(fruit.m_Collider->Enabled());
    EXPECT_FALSE(fruit.m_Rigidbody->IsKinematic());
    EXPECT_TRUE(fruit.m_OutlineEffect->Enabled());
    EXPECT_FALSE(fruit.m_TrailRenderer->Enabled());
    EXPECT_TRUE(fruit.GetGameObject().ActiveSelf());
    EXPECT_EQ(fruit.GetTransform().Parent(), &Manager().GetTransform());
    EXPECT_EQ(fruit.ParentTree(), tree);
    rig.Run(0.1);
    EXPECT_GT(fruit.GetTransform().Position().y, placed.y); // thrown up and out again
}

// Thrown again while it still travels along the arm (the next cycle came first): the trip ends
// and leaves the collectable alone.
TEST_F(CollectablesManagerTest, AThrowDuringATripEndsTheTrip) {
    rig.AddArm(6, 1.0f, {4.0f, 0.0f, 0.0f});
    Collectable& fruit = *tree->m_Fruits.front();
    Manager().SpawnFruitCollectable(tree->m_Fruits, tree->GetTransform().Position(), tree);
    rig.Run(2.0);
    engine::GameObject& vacuum = rig.AddTool(VACUUM_LAYER, fruit.GetTransform().Position());
    rig.engine.RunUntil([&] { return fruit.IsCollected(); }, 100, 0.01);
    // The vacuum goes at once, so it cannot collect the fruit again after the second throw.
    engine::Object::DestroyImmediate(&vacuum);
    rig.Run(0.1); // mid-hop

    Manager().SpawnFruitCollectable(tree->m_Fruits, tree->GetTransform().Position(), tree);
    // A full second gives a trip that had not ended time to show itself by moving, shrinking or
    // switching off the fruit.
    rig.Run(1.0);
    EXPECT_EQ(fruit.GetTransform().Parent(), &Manager().GetTransform());
    EXPECT_TRUE(fruit.GetGameObject().ActiveSelf());
    EXPECT_EQ(fruit.GetTransform().LocalScale(), fruit.InitialScale());
    EXPECT_GT(glm::distance(fruit.GetTransform().Position(), Manager().GetTransform().Position()), 0.5f);
}

TEST_F(CollectablesManagerTest, ClearCollectableDestroysEveryChildAtOnce) {
    Manager().SpawnCollectibles(3, glm::vec3(0.0f), TreeCollectablesType::Regular);
    Manager().SpawnFruitCollectable(tree->m_Fruits, tree->GetTransform().Position(), tree);
    // Three new collectables plus the tree's four fruits, which the throw moves under the manager.
    ASSERT_EQ(Manager().GetTransform().ChildCount(), 7u);
    Manager().ClearCollectable();
    EXPECT_EQ(Manager().GetTransform().ChildCount(), 0u);
    // The list keeps its entry, but the entry tests false once its object is destroyed.
    EXPECT_FALSE(tree->m_Fruits.front());
}

} // namespace
