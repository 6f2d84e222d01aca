// A tool tip in a level: when it is in use, how it drains the tank, the sounds of each
// transition and the size upgrade it follows (shown on the saw blade, the simplest tool).
#include "game/controllers/tip/SawBladeController.h"

#include "engine/store/sqlite/SqliteStore.h"
#include "game/economy/TierData.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeManager.h"
#include "tests/game/controllers/tip/TipTestSupport.h"
#include "tests/game/core/GameTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace tip_test;
using Pelloria::Controllers::Tip::SawBladeController;

// Puts a saw blade into a rig whose level state, active arm and steering flag are set by hand,
// then steps frames and reads the results from the saw's flag, the tank and the recorded sound
// calls. An input changed between frames shows in the saw once the next frame has run. The rig is
// a member, so its engine and sound system exist before the constructor body creates the saw. The
// upgrade test at the end builds its own rig, because it needs a saved game and an upgrade manager
// around it.
class TipControllerBaseTest : public ::testing::Test {
protected:
    TipControllerBaseTest() {
        saw = &engine::GameObject::Create("Saw").AddComponent<SawBladeController>();
        saw->m_HasLoopStart = true;
        saw->m_StartSFX = "start";
        saw->m_LoopSFX = "loop";
        saw->m_HasLoopStop = true;
        saw->m_StopSFX = "stop";
    }
    // ActiveCount also includes a sound that is scheduled but has not begun. False therefore means
    // that nothing is waiting either, while true does not prove that the sound can be heard yet.
    bool Sounding(const char* group) const { return rig.audio.ActiveCount(group) > 0; }

    TipRig rig;
    SawBladeController* saw = nullptr;
};

// Starts counts recorded calls over the whole test, so it must stay level while a state lasts and
// rise by one at a transition. Sounding looks at the present moment instead.
TEST_F(TipControllerBaseTest, EachTransitionPlaysItsSoundsOnce) {
    rig.Play(ArmType::SawBlade);
    rig.Frames(3);
    EXPECT_TRUE(saw->IsBeingUsed);
    EXPECT_EQ(rig.Starts("start"), 1) << "the start sound, chained into the loop, once";
    rig.Frames(10); // past the 0.1 s start sound: the chained loop runs
    EXPECT_TRUE(Sounding("loop"));
    EXPECT_EQ(rig.Starts("stop"), 0);

    rig.target->SetIsMoving(false); // the joystick is released
    rig.Frames(1);
    EXPECT_FALSE(saw->IsBeingUsed);
    EXPECT_FALSE(Sounding("loop")) << "the loop ends in the frame of the release";
    EXPECT_EQ(rig.Starts("stop"), 1);
    rig.Frames(5);
    EXPECT_EQ(rig.Starts("stop"), 1) << "standing still plays nothing more";

    rig.target->SetIsMoving(true); // pressed again: the stop sound is cut, start and loop again
    rig.Frames(1);
    EXPECT_TRUE(saw->IsBeingUsed);
    EXPECT_EQ(rig.Starts("start"), 2);
    EXPECT_FALSE(Sounding("stop"));
    rig.Frames(10);
    EXPECT_TRUE(Sounding("loop"));
    EXPECT_EQ(rig.Starts("start"), 2);
}

// The first frame of use starts the start sound and schedules the loop for 0.1 s later. The
// release comes one frame in, at 0.02 s, so the saw has to cancel the waiting loop as well as stop
// the start sound.
TEST_F(TipControllerBaseTest, PressingDuringTheStartSoundNeverLetsTheChainedLoopBegin) {
    rig.Play(ArmType::SawBlade);
    rig.Frames(1);
    rig.target->SetIsMoving(false);
    rig.Frames(20); // well past the end of the 0.1 s start sound
    EXPECT_FALSE(Sounding("loop"));
    EXPECT_FALSE(Sounding("start"));
}

TEST_F(TipControllerBaseTest, InUseOnlyWhileStartedActiveAndSteering) {
    struct Case {
        const char* name;
        ArmType tool;
        bool started;
        bool moving;
        bool inUse;
    };
    for (const Case& c : {Case{"all hold", ArmType::SawBlade, true, true, true},
                          Case{"another tool", ArmType::WaterPipe, true, true, false},
                          Case{"not started", ArmType::SawBlade, false, true, false},
                          Case{"not steering", ArmType::SawBlade, true, false, false}}) {
        SCOPED_TRACE(c.name);
        // A new rig for each case gives a full tank and a fresh level state. While it lives its
        // sound manager is the current one, and its destructor puts the fixture's back.
        TipRig local;
        auto& tip = engine::GameObject::Create("Saw").AddComponent<SawBladeController>();
        local.arm->SetActiveArm(c.tool);
        local.target->SetIsMoving(c.moving);
        // As in TipRig::Play, one frame runs before the level is started, so the objects have
        // started by the time the state changes.
        local.engine.Tick(TipRig::FRAME);
        if (c.started) {
            local.level->SetCurrentLevelState(LevelStateCollectionBase::Started);
        }
        local.Frames(10);
        EXPECT_EQ(tip.IsBeingUsed, c.inUse);
        // Ten frames at one unit each take 100 down to 90; a tool not in use takes nothing.
        EXPECT_FLOAT_EQ(local.tank->CurrentEnergyAmount(), c.inUse ? 90.0f : 100.0f);
    }
}

// At 3 units a frame, 33 frames use 99 and leave 1. Frame 34 asks for 3 but may take no more than
// that 1, so the tank stops at exactly 0 instead of -2. The saw still counts as in use in that
// frame, also inside the event handler, and drops out in frame 35.
TEST_F(TipControllerBaseTest, DrainsToExactlyZeroRaisesEmptyOnceAndStopsNextFrame) {
    int empties = 0;
    bool inUseWhenEmptied = false;
    auto connection = rig.tank->OnEnergyTankEmpty.Subscribe([&] {
        ++empties;
        inUseWhenEmptied = saw->IsBeingUsed;
    });
    rig.tank->m_SawBladeEnergyConsumptionRate = 3.0f; // 3 units a frame: 100 is not a multiple
    rig.Play(ArmType::SawBlade);
    rig.Frames(33);
    EXPECT_FLOAT_EQ(rig.tank->CurrentEnergyAmount(), 1.0f);
    EXPECT_TRUE(saw->IsBeingUsed);
    rig.Frames(1);
    EXPECT_EQ(rig.tank->CurrentEnergyAmount(), 0.0f);
    EXPECT_EQ(empties, 1);
    EXPECT_TRUE(saw->IsBeingUsed) << "the empty tank is noticed in the next frame";
    EXPECT_TRUE(inUseWhenEmptied);
    rig.Frames(1);
    EXPECT_FALSE(saw->IsBeingUsed);
    EXPECT_EQ(rig.Starts("stop"), 1);
    rig.Frames(5);
    EXPECT_EQ(empties, 1);
}

TEST(TipControllerBaseUpgradeTest, FollowsTheSizeUpgradeFromStart) {
    // Declared before the rig, so it is set up first and outlives the rig.
    game_test::SavedGame save;
    TipRig rig;
    engine::GameObject& upgrades = engine::GameObject::Create("Upgrades");
    auto sizes = std::make_shared<TierData>();
    sizes->TierDataList = {{0, 50.0f}, {100, 100.0f}};
    auto& manager = upgrades.AddComponent<UpgradeManager>();
    manager.m_SizeData = sizes;
    auto& button = engine::GameObject::Create("SizeButton").AddComponent<UpgradeButton>();
    button.m_UpgradeType = UpgradeType::Size;
    auto& saw = engine::GameObject::Create("Saw").AddComponent<SawBladeController>();
    saw.m_MaxBladeSize = 3.0f;
    rig.engine.Tick(TipRig::FRAME);
    // Size 50 is halfway between radius 1 and the largest, 3: 1 + 2 * 0.5 = 2.
    EXPECT_FLOAT_EQ(saw.m_BladeRadius, 2.0f) << "tier 0's size 50, applied at start";

    button.SetCurrentTierNumber(1);
    ASSERT_FLOAT_EQ(manager.CurrentSizeValue(), 100.0f);
    // Zero is a radius no size value gives, as the smallest is 1, so a later 0 shows that the saw
    // did not recompute it.
    saw.m_BladeRadius = 0.0f;
    manager.InvokeOnUpgradeEvent(UpgradeType::Length);
    EXPECT_FLOAT_EQ(saw.m_BladeRadius, 0.0f) << "another upgrade is ignored";
    manager.InvokeOnUpgradeEvent(UpgradeType::Size);
    EXPECT_FLOAT_EQ(saw.m_BladeRadius, 3.0f);
}

} // namespace
