// A tree block's life: watering, the delayed and wave-delayed growth, cutting by health, the
// ground piece, the reset, the reach registration, the tools' colliders and the completion.
#include "game/farm_land/Trees.h"

#include "game/farm_land/PlantGrowth.h"
#include "game/tiled_level_system/TileableLevelBlock.h"
#include "game/utilities/TriggerEventLauncher.h"
#include "tests/game/farm_land/TreesTestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace trees_test;

// A started level with one Money tree at the origin, its state changes and the tools' trigger
// reports recorded (the volume also reports the block's own colliders and the floor).
class TreesTest : public ::testing::Test {
protected:
    // The tree is added before rig.Start() because the field manager subscribes to its trees at
    // its start. The recorders are connected before it too, so no state change of the started
    // level is missed.
    void SetUp() override {
        tree = &rig.AddTree("Tree/Money", 0.0f, 0.0f);
        arm = &rig.AddArm(3);
        states = tree->OnTreeStateChange.Subscribe([this](TreeState s) { changes.push_back(s); });
        reports = tree->m_TreeEventLauncher->TriggerStayEvent.Subscribe(
            [this](engine::GameObject*, engine::Collider* other) {
                if (other && other->GetGameObject().Name() == "Tool") {
                    ++stayReports;
                }
            });
        rig.Start();
    }

    // Runs physics steps until `condition` holds or `maxSteps` reports have arrived.
    template <class F> void StepUntil(F condition, int maxReports = 200) {
        // The bound counts reports, not ticks, and is relative to those already seen. A tool must
        // therefore be touching the tree's volume before this is called, since only its contacts
        // move the count forward.
        const int limit = stayReports + maxReports;
        while (!condition() && stayReports < limit) {
            rig.engine.Tick(0.02);
        }
    }
    // Exactly `n` more trigger reports.
    void Reports(int n) {
        // A condition that never holds leaves the report bound as the only way out. The count is
        // per contact, so it is exact with a single tool in place.
        StepUntil([] { return false; }, n);
    }

    // Brings the tree to FullyGrown through real contacts. The spray is destroyed immediately, so
    // that later reports come only from the tool a test adds next.
    void Water() {
        engine::GameObject& spray = rig.AddTool(HUSH_PIPE_LAYER, {0.0f, 0.6f, 0.0f});
        StepUntil([this] { return tree->CurrentTreeState() == TreeState::FullyGrown; });
        engine::Object::DestroyImmediate(&spray);
    }
    float TreeScale() const { return tree->m_Tree->LocalScale().x; }
    // Packs the ground's height and its scale into one vector so that a single comparison checks
    // both; the third component is unused.
    glm::vec3 GroundPose() const {
        return {tree->m_Ground->LocalPosition().y, tree->m_Ground->LocalScale().x, 0.0f};
    }

    // Declared first and so destroyed last: the connections at the end of the list are released
    // while the tree and its events still exist.
    FieldRig rig;
    Trees* tree = nullptr;
    ArmController* arm = nullptr;
    std::vector<TreeState> changes;
    int stayReports = 0;
    engine::ScopedConnection states, reports;
};

TEST_F(TreesTest, TheTenthSprayReportCompletesTheWateringAndLaterReportsAreNotCounted) {
    // With 10 needed and a rate of 1, each report adds 1, so the amount equals the number of
    // reports until the tree is full.
    tree->m_NeededWaterAmount = 10.0f;
    rig.tank->m_WaterPipeEnergyConsumptionRate = 1.0f;
    // Switched on by hand so that the check after the first report can see watering switch it off.
    tree->m_ResistanceCollider->SetEnabled(true);
    rig.AddTool(HUSH_PIPE_LAYER, {0.0f, 0.6f, 0.0f});

    Reports(1);
    EXPECT_EQ(changes, (std::vector<TreeState>{TreeState::Growing}));
    EXPECT_FLOAT_EQ(tree->CurrentWaterAmount(), 1.0f);
    EXPECT_FALSE(tree->m_ResistanceCollider->Enabled());

    // Nine reports so far make 9 of 10, one short of completion.
    Reports(8);
    EXPECT_EQ(tree->CurrentTreeState(), TreeState::Growing);
    Reports(1);
    EXPECT_EQ(changes, (std::vector<TreeState>{TreeState::Growing, TreeState::FullyGrown}));
    EXPECT_EQ(rig.field->UnGrownTrees(), 1);
    EXPECT_TRUE(tree->WetSoil()->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(tree->TreeHealth(), 1.0f);
    EXPECT_EQ(TreeScale(), 0.0f); // the growth waits for the grow-up delay

    Reports(5);
    EXPECT_EQ(changes.size(), 2u);
    // Five further reports would have made 15. The amount stays at 10 and the field's count does
    // not move, so the completion is handled once.
    EXPECT_FLOAT_EQ(tree->CurrentWaterAmount(), 10.0f);
    EXPECT_EQ(rig.field->UnGrownTrees(), 1);
}

// Every gate of a contact: the level must be Started, the tank not empty, the target moving,
// and the collider on the spray's or the saw's layer.
TEST_F(TreesTest, ContactsCountOnlyWhileStartedWithEnergyWhileSteeringAndOnAToolLayer) {
    struct Case {
        const char* name;
        bool started, moving;
        float energy;
        int layer;
    };
    const Case cases[] = {
        {"not started", false, true, 100.0f, HUSH_PIPE_LAYER},
        {"tank empty", true, true, 0.0f, HUSH_PIPE_LAYER},
        {"target still", true, false, 100.0f, HUSH_PIPE_LAYER},
        {"vacuum layer", true, true, 100.0f, VACUUM_LAYER},
        {"default layer", true, true, 100.0f, 0},
    };
    // Each row closes one gate and leaves the others open. The rows can share one tree because
    // none of them may change it, and the tool is removed after each so that it cannot act under
    // the next row's settings.
    for (const Case& c : cases) {
        rig.SetLevelState(c.started ? LevelStateCollectionBase::Started : LevelStateCollectionBase::Idle);
        rig.target->SetIsMoving(c.moving);
        rig.tank->m_CurrentEnergyAmount = c.energy;
        engine::GameObject& tool = rig.AddTool(c.layer, {0.0f, 0.6f, 0.0f});
        // The launcher still reports these contacts; it is the tree that ignores them, so waiting
        // for five reports works even with the gates closed.
        Reports(5);
        EXPECT_EQ(tree->CurrentTreeState(), TreeState::NotGrown) << c.name;
        EXPECT_EQ(tree->CurrentWaterAmount(), 0.0f) << c.name;
        engine::Object::DestroyImmediate(&tool);
    }
    // The counter-check: with all gates open, a spray at the same place counts on its first
    // report, so the rows above failed because of their gate and not their position.
    rig.SetLevelState(LevelStateCollectionBase::Started);
    rig.target->SetIsMoving(true);
    rig.tank->m_CurrentEnergyAmount = 100.0f;
    rig.AddTool(HUSH_PIPE_LAYER, {0.0f, 0.6f, 0.0f});
    Reports(1);
    EXPECT_EQ(tree->CurrentTreeState(), TreeState::Growing);
}

TEST_F(TreesTest, TheSawDoesNothingToATreeThatIsNotFullyGrown) {
    engine::GameObject& saw = rig.AddTool(FINS_LAYER, {0.0f, 0.6f, 0.0f});
    Reports(30);
    EXPECT_EQ(tree->CurrentTreeState(), TreeState::NotGrown);
    engine::Object::DestroyImmediate(&saw);

    // A single spray report is enough to leave NotGrown but not to finish the watering, which
    // gives the saw a tree in the Growing state.
    engine::GameObject& spray = rig.AddTool(HUSH_PIPE_LAYER, {0.0f, 0.6f, 0.0f});
    Reports(1);
    engine::Object::DestroyImmediate(&spray);
    rig.AddTool(FINS_LAYER, {0.0f, 0.6f, 0.0f});
    Reports(30);
    EXPECT_EQ(tree->CurrentTreeState(), TreeState::Growing);
    // The launcher is switched off when a tree is felled, so its being active shows that no part
    // of the felling ran.
    EXPECT_TRUE(tree->m_TreeEventLauncher->GetGameObject().ActiveSelf());
}

// Health 1, 2 per second, a fixed step of 0.02 s: 0.04 per report, so the 25th fells the tree.
TEST_F(TreesTest, TheTwentyFifthSawReportAtCuttingSpeedTwoFellsTheTree) {
    game_test::RecordedSound sound({"TreeCut", "TreeFall"});
    Water();
    tree->m_CuttingSpeed = 2.0f;
    rig.AddTool(FINS_LAYER, {0.0f, 0.6f, 0.0f});

    // 24 reports take 24 * 0.04 = 0.96 of the health and leave 0.04, with one cutting sound for
    // each report.
    Reports(24);
    EXPECT_EQ(tree->CurrentTreeState(), TreeState::FullyGrown);
    EXPECT_NEAR(tree->TreeHealth(), 0.04f, 1e-4f);
    EXPECT_EQ(sound.Played("TreeCut").size(), 24u);
    EXPECT_TRUE(sound.Played("TreeFall").empty());

    Reports(1);
    EXPECT_EQ(tree->CurrentTreeState(), TreeState::Chopped);
    // Compared exactly: no rounding residue of the 25 subtractions may remain in the health.
    EXPECT_EQ(tree->TreeHealth(), 0.0f);
    EXPECT_EQ(sound.Played("TreeFall"), (std::vector<float>{1.0f}));
    EXPECT_FALSE(tree->m_TreeEventLauncher->GetGameObject().ActiveSelf()); // no further contacts
    EXPECT_FALSE(tree->GetComponent<engine::BoxCollider>()->Enabled());
    // The fruits move from the tree to the collectables manager, so the shrinking tree does not
    // scale them down with it. ParentTree remains their link back to the tree.
    for (const auto& fruit : tree->m_Fruits) {
        EXPECT_TRUE(fruit->GetGameObject().ActiveSelf());
        EXPECT_EQ(fruit->GetTransform().Parent(), &rig.collectables->GetTransform());
        EXPECT_EQ(fruit->ParentTree(), tree);
    }

    // The tree shrinks away; the ground rises, grows, and then the dry soil goes.
    rig.Run(0.25);
    EXPECT_EQ(TreeScale(), 0.0f);
    EXPECT_TRUE(tree->Soil()->GetGameObject().ActiveSelf());
    rig.Run(0.4);
    EXPECT_EQ(GroundPose(), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(tree->Soil()->GetGameObject().ActiveSelf());
}

// The growth after watering waits the field's grow-up delay on unscaled time.
TEST_F(TreesTest, AWateredTreeGrowsAfterTheGrowUpDelayOfRealTime) {
    rig.field->m_TreeGrowUpDelay = 4.0f;
    // At half speed a delay on scaled time would last 8 real seconds instead of 4, far outside the
    // tolerance of two 0.05 s frames. Water() is unaffected because it waits for reports, not for
    // time. The rig's destructor restores the time scale.
    engine::Time::SetTimeScale(0.5f);
    Water();
    const double wateredAt = engine::Time::UnscaledTime();
    rig.engine.RunUntil([this] { return TreeScale() > 0.0f; }, 1000, 0.05);
    EXPECT_NEAR(engine::Time::UnscaledTime() - wateredAt, 4.0, 0.1);
}

// Taking the saw shows a pending growth at once; the grow-up delay then no longer fires, and a
// second take does not grow the tree again.
TEST_F(TreesTest, TakingTheSawShowsAPendingGrowthAtOnceAndExactlyOnce) {
    Water();
    // Raised before the grow-up delay has run out, so the full scale after one short tick can only
    // come from the saw.
    rig.swap->UpdateArmStateChange(ArmType::SawBlade);
    rig.engine.Tick(0.02);
    EXPECT_EQ(TreeScale(), 1.0f);

    auto* growth = tree->m_Tree->GetGameObject().GetComponent<FarmLand::PlantGrowth>();
    rig.Run(3.0); // well past the whole growth
    const float grown = growth->m_Root->LocalScale().x;
    EXPECT_FLOAT_EQ(grown, growth->m_Scale);
    rig.Run(2.0); // past the grow-up delay
    rig.swap->UpdateArmStateChange(ArmType::SawBlade);
    // Looks only 0.1 s after the second take: a repeated growth would end at the same scale, so it
    // can be seen only while it is still small.
    rig.Run(0.1);
    EXPECT_FLOAT_EQ(growth->m_Root->LocalScale().x, grown) << "a second growth restarts at the initial scale";
}

// Two takes that must not count: another tool while Started, then the saw while Idle. The half
// second stays within the grow-up delay, so the ordinary growth cannot show the tree either.
TEST_F(TreesTest, TakingTheSawOutsideStartedOrTakingAnotherToolLeavesTheGrowthWaiting) {
    Water();
    rig.swap->UpdateArmStateChange(ArmType::VacuumPipe);
    rig.SetLevelState(LevelStateCollectionBase::Idle);
    rig.swap->UpdateArmStateChange(ArmType::SawBlade);
    rig.Run(0.5);
    EXPECT_EQ(TreeScale(), 0.0f);
}

TEST_F(TreesTest, ResetTreeWithoutTheGroundCallLeavesTheGroundAndOtherwiseShrinksThenLowersIt) {
    Water();
    // 50 per second over a 0.02 s step is 1 per report, the tree's whole health, so the first
    // contact fells it.
    tree->m_CuttingSpeed = 50.0f;
    engine::GameObject& saw = rig.AddTool(FINS_LAYER, {0.0f, 0.6f, 0.0f});
    StepUntil([this] { return tree->CurrentTreeState() == TreeState::Chopped; });
    engine::Object::DestroyImmediate(&saw);
    rig.Run(1.0);
    // Asserted, because the checks below mean nothing unless the ground has first risen to full
    // size.
    ASSERT_EQ(GroundPose(), glm::vec3(0.0f, 1.0f, 0.0f));

    // True leaves the ground piece as it is, while everything else goes back: state, water, tree
    // scale, soils, box collider and trigger launcher.
    tree->ResetTree(true);
    rig.Run(1.0);
    EXPECT_EQ(GroundPose(), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(tree->CurrentTreeState(), TreeState::NotGrown);
    EXPECT_EQ(tree->CurrentWaterAmount(), 0.0f);
    EXPECT_EQ(TreeScale(), 0.0f);
    EXPECT_TRUE(tree->Soil()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(tree->WetSoil()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(tree->GetComponent<engine::BoxCollider>()->Enabled());
    EXPECT_TRUE(tree->m_TreeEventLauncher->GetGameObject().ActiveSelf());

    // Shrinking and sinking take d each, one after the other. The first look comes three frames
    // before the shrinking ends: still at height 0, with a scale between 0 and 1. The second run
    // brings the total to 2d + 0.04, just past the end of both.
    const float d = tree->m_GroundMovementDuration;
    tree->ResetTree(false);
    rig.Run(d - 0.06);
    EXPECT_EQ(GroundPose().x, 0.0f) << "it shrinks before it sinks";
    EXPECT_GT(GroundPose().y, 0.0f);
    EXPECT_LT(GroundPose().y, 1.0f);
    rig.Run(d + 0.1);
    EXPECT_EQ(GroundPose(), glm::vec3(Trees::GROUND_Y_OFFSET, 0.0f, 0.0f));
}

// A reset field grows in a wave: m_GrowthDelay seconds per unit of z past 2.5, at once nearer.
TEST(TreesWave, AResetFieldGrowsEachTreeAfterItsDelayAlongZ) {
    struct Case {
        float z;
        double delay;
    };
    // With 0.1 s per unit: (7.5 - 2.5) * 0.1 = 0.5 and (4.5 - 2.5) * 0.1 = 0.2. At z = 1 the
    // formula would give a negative delay, which counts as none.
    const Case cases[] = {{7.5f, 0.5}, {4.5f, 0.2}, {1.0f, 0.0}};
    for (const Case& c : cases) {
        FieldRig rig;
        Trees& tree = rig.AddTree("Tree/Apple", 0.0f, c.z);
        tree.m_GrowthDelay = 0.1f;
        rig.engine.Tick(0.02);
        const double resetAt = engine::Time::UnscaledTime();
        // Marks the tree as grown without watering it; GrowTree then starts the delayed growth
        // that is timed here.
        tree.ActiveWetSoil(true);
        tree.GrowTree(false, false);
        rig.engine.RunUntil([&] { return tree.m_Tree->LocalScale().x > 0.0f; }, 200, 0.01);
        EXPECT_NEAR(engine::Time::UnscaledTime() - resetAt, c.delay, 0.035) << "z " << c.z;
    }
}

TEST(TreesWave, AResetBeforeTheWaveReachesTheTreeKeepsItHidden) {
    FieldRig rig;
    Trees& tree = rig.AddTree("Tree/Money", 0.0f, 9.0f);
    rig.engine.Tick(0.02);
    tree.ActiveWetSoil(true);
    tree.GrowTree(false, false);
    rig.Run(0.2);
    // The reset has to cancel the growth that is already scheduled. The 2 s that follow give a
    // growth that survived the reset time to appear.
    tree.ResetTree(false);
    rig.Run(2.0);
    EXPECT_EQ(tree.m_Tree->LocalScale().x, 0.0f);
}

// Reach: the arm's length plus 0.6 of the tool's allowance, inclusive; the saw registers grown
// trees, the water pipe trees not yet grown.
TEST(TreesReach, ATreeAtExactlyTheArmsReachRegistersForTheToolThatStillHasWorkThere) {
    // The rows pair each tool with a tree exactly at its reach, one 0.01 beyond it, or one in the
    // state the tool has no work for. The vacuum is tested at the pipe's distance with an ungrown
    // tree.
    struct Case {
        ArmType tool;
        bool grown;
        float beyond; // distance past the reach
        bool registered;
    };
    const Case cases[] = {
        {ArmType::SawBlade, true, 0.0f, true},     {ArmType::SawBlade, true, 0.01f, false},
        {ArmType::SawBlade, false, 0.0f, false},   {ArmType::WaterPipe, false, 0.0f, true},
        {ArmType::WaterPipe, false, 0.01f, false}, {ArmType::WaterPipe, true, 0.0f, false},
        {ArmType::VacuumPipe, false, 0.0f, true},
    };
    for (const Case& c : cases) {
        FieldRig rig;
        rig.saw->m_SphereCollider->SetRadius(1.5f);
        rig.pipe->m_BoxColliderPos = {2.5f, 0.0f};
        const float allowance = c.tool == ArmType::SawBlade ? 1.5f : 2.5f;
        // For the saw 1.25 * 4 + 0.6 * 1.5 = 5.9, for the other tools 5 + 0.6 * 2.5 = 6.5. The
        // arm's base is put at the origin, so the tree's z is its distance from the arm.
        const float reach = 1.25f * 4.0f + 0.6f * allowance;
        Trees& tree = rig.AddTree("Tree/Money", 0.0f, reach + c.beyond);
        ArmController& arm = rig.AddArm(4, 1.25f, glm::vec3(0.0f));
        rig.engine.Tick(0.02);
        if (c.grown) {
            tree.ActiveWetSoil(true);
        }
        // The tool is chosen before the level is Started, and no tick follows: the trees are
        // registered within these calls.
        arm.SetActiveArm(c.tool);
        rig.SetLevelState(LevelStateCollectionBase::Started);
        // An assertion rather than an expectation, since front() below must not be called on an
        // empty list.
        ASSERT_EQ(rig.field->ReachableTree().size(), c.registered ? 1u : 0u)
            << static_cast<int>(c.tool) << " beyond " << c.beyond << " grown " << c.grown;
        if (c.registered) {
            EXPECT_EQ(rig.field->ReachableTree().front().Get(), &tree.GetGameObject());
        }
    }
}

// Raises the events directly, so the tree's reaction is tested without the arm really changing
// tools or the tank draining.
TEST_F(TreesTest, TheResistanceColliderIsSolidOnlyWhileTheSawIsTheToolAndTheTankHoldsWater) {
    const auto& resistance = *tree->m_ResistanceCollider;
    arm->OnArmStateChanged.Raise(ArmType::SawBlade);
    EXPECT_TRUE(resistance.Enabled());
    rig.tank->OnEnergyTankEmpty.Raise();
    EXPECT_FALSE(resistance.Enabled());
    // The empty tank has already switched the collider off. Taking the saw again switches it back
    // on, so that the final check shows the vacuum's own effect.
    arm->OnArmStateChanged.Raise(ArmType::SawBlade);
    arm->OnArmStateChanged.Raise(ArmType::VacuumPipe);
    EXPECT_FALSE(resistance.Enabled());
}

TEST(TreesSparkles, GrownAppleAndDiamondTreesSparkleOneAndAFifthSecondsAfterTheToolIsSet) {
    struct Case {
        const char* tree;
        bool grown, sparkles;
    };
    const Case cases[] = {{"Tree/Apple", true, true},
                          {"Tree/Diamond", true, true},
                          {"Tree/Money", true, false},
                          {"Tree/Apple", false, false}};
    for (const Case& c : cases) {
        FieldRig rig;
        Trees& tree = rig.AddTree(c.tree);
        ArmController& arm = rig.AddArm(3);
        rig.engine.Tick(0.02);
        if (c.grown) {
            tree.ActiveWetSoil(true);
        }
        arm.OnArmStateChanged.Raise(ArmType::SawBlade);
        // 55 frames of 0.02 s are 1.1 s, just before the 1.2 s mark; the ten after them reach 1.3
        // s. The two checks thus enclose the moment the sparkles start.
        rig.engine.Run(55, 0.02);
        EXPECT_FALSE(tree.m_SparklesParticles->IsPlaying()) << c.tree;
        rig.engine.Run(10, 0.02);
        EXPECT_EQ(tree.m_SparklesParticles->IsPlaying(), c.sparkles) << c.tree << " grown " << c.grown;
    }
}

TEST_F(TreesTest, AChoppedTreeCompletesWhenEveryCollectableIsCollectedAndYieldsValueTimesCount) {
    std::vector<TreeType> chopped;
    // Declared after the vector it fills, so it disconnects before that vector is destroyed.
    engine::ScopedConnection onChopped =
        tree->OnTreeChopped.Subscribe([&](TreeType t) { chopped.push_back(t); });
    const int value = rig.data.Collectable(TreeCollectablesType::Regular).value;
    ASSERT_EQ(tree->GetCollectiblesNoOnTree(), 4);
    EXPECT_EQ(tree->GetCollectableAmount(), 4 * value);

    // Bundles left from an earlier cycle, taken while the tree stands again: nothing changes.
    for (const TreeState standing : {TreeState::NotGrown, TreeState::Growing, TreeState::FullyGrown}) {
        // Each standing state is set with all fruits collected, so only the state can hold the
        // completion back: it needs a Chopped tree.
        tree->SetTreeState(standing);
        for (auto& fruit : tree->m_Fruits) {
            fruit->SetIsCollected(true);
        }
        tree->CheckForCompletion();
        EXPECT_EQ(tree->CurrentTreeState(), standing);
        EXPECT_TRUE(chopped.empty());
    }

    tree->SetTreeState(TreeState::Chopped);
    // Clears the flags left by the loop above; otherwise the first check would already find all
    // four collected.
    for (auto& fruit : tree->m_Fruits) {
        fruit->SetIsCollected(false);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        tree->m_Fruits[i]->SetIsCollected(true);
    }
    // Three of four are collected, so nothing may happen yet. The fourth then completes the tree
    // and raises OnTreeChopped once, with the tree's type.
    tree->CheckForCompletion();
    EXPECT_TRUE(chopped.empty());
    tree->m_Fruits[3]->SetIsCollected(true);
    tree->CheckForCompletion();
    EXPECT_EQ(tree->CurrentTreeState(), TreeState::CollectedMoney);
    EXPECT_EQ(chopped, (std::vector<TreeType>{TreeType::Money}));

    // A tree without collectables completes at the first check and yields nothing.
    tree->m_Fruits.clear();
    tree->SetTreeState(TreeState::Chopped);
    tree->CheckForCompletion();
    EXPECT_EQ(tree->CurrentTreeState(), TreeState::CollectedMoney);
    EXPECT_EQ(tree->GetCollectableAmount(), 0);
}

} // namespace
