// The level controller: the stored first-play flag and cycle number around the notifications,
// how a finished cycle is ended, and what survives a restart.
#include "game/core/LevelController.h"

#include "engine/Engine.h"
#include "engine/render/Light.h"
#include "game/controllers/ArmController.h"
#include "game/economy/UpgradeManager.h"
#include "game/farm_land/FarmLandManager.h"
#include "tests/game/core/GameTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {
using Corvane::Core::LevelState;
using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Controllers::ArmController;
using Pelloria::Controllers::ArmType;
using Pelloria::FarmLand::FarmLandManager;
using Pelloria::Level::LevelController;
using Pelloria::Level::LevelStateCollection;
using ::testing::ElementsAre;

// States are compared by address throughout, so the expectations test for the same state object
// and not for an equal name.
const LevelState* const Idle = LevelStateCollectionBase::Idle;
const LevelState* const Started = LevelStateCollectionBase::Started;
const LevelState* const Completed = LevelStateCollectionBase::Completed;
const LevelState* const Failed = LevelStateCollectionBase::Failed;
const LevelState* const CycleEnd = LevelStateCollection::CycleEnd;

// What a listener saw during each notification.
struct Heard {
    std::string state;
    int cycle;
    bool firstTimePlaying;
    // Read from the store during the notification, with -1 for a missing key, so a test can tell
    // whether the store had already moved on when the listener ran.
    int storedCycle;
    bool operator==(const Heard&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints a failed record readably,
// for example "Idle cycle 3 stored 3".
std::ostream& operator<<(std::ostream& os, const Heard& h) {
    return os << h.state << " cycle " << h.cycle << (h.firstTimePlaying ? " first" : "") << " stored "
              << h.storedCycle;
}

// Subscribes at its own start, after the controller's first Idle.
class Listener : public engine::Component {
public:
    std::vector<Heard> heard;
    void Start() override {
        auto* controller = LevelController::Current();
        // The callback captures this object, so the subscription is held in a scoped connection
        // that ends with the listener.
        _connection = controller->OnLevelStateChange.Subscribe([this, controller](const LevelState* state) {
            heard.push_back({state->StateName(), controller->CurrentCycleNumber(),
                             controller->FirstTimePlaying(),
                             engine::Store::Current().GetInt("CycleNumber", -1)});
        });
    }

private:
    engine::ScopedConnection _connection;
};

class LevelControllerTest : public ::testing::Test {
protected:
    // Loads the level scene, as the game does at launch, and runs its first frame.
    void Launch() {
        engine.emplace();
        engine->Scenes().Register("level", [](engine::Scene&) {
            engine::GameObject& root = engine::GameObject::Create("Level");
            root.AddComponent<LevelController>().m_LevelCompletedSFX = "LevelCompleted";
            root.AddComponent<ArmController>();
            root.AddComponent<FarmLandManager>();
            root.AddComponent<UpgradeManager>();
            root.AddComponent<Listener>();
        });
        engine->Scenes().LoadScene("level");
        // The controller has no state until its start runs in this tick; afterwards it is Idle and
        // the cycle number is in the store.
        engine->Tick(1.0 / 60);
    }
    void Quit() { engine.reset(); }

    LevelController& Controller() { return *LevelController::Current(); }
    std::vector<Heard>& HeardSoFar() { return engine::World::Current()->FindObjectOfType<Listener>()->heard; }

    // One cycle up to its end: play, take the vacuum pipe, collect the last money.
    void PlayCycle() {
        // Right after Launch the state is already Idle, so this call notifies nobody; in later
        // cycles it leaves the end state of the cycle before.
        Controller().SetCurrentLevelState(Idle);
        Controller().SetCurrentLevelState(Started);
        // SetAppropriateLevelState leaves the state at Started for the other tools. With the
        // vacuum pipe and nothing forced, the cycle finishes as CycleEnd, or as Completed if the
        // field is marked as farmed.
        ArmController::Instance->SetActiveArm(ArmType::VacuumPipe);
        Controller().SetAppropriateLevelState(false, false);
    }

    // Members are destroyed in reverse order, so the save and the sound manager must be declared
    // before the engine to outlive the components that use them.
    game_test::SavedGame save;
    game_test::RecordedSound sound{"LevelCompleted"};
    std::optional<engine::Engine> engine;
};

TEST_F(LevelControllerTest, AFreshInstallationStartsAtIdleInCycleOneAsAFirstPlay) {
    Launch();
    EXPECT_EQ(Controller().CurrentState(), Idle);
    EXPECT_TRUE(Controller().FirstTimePlaying());
    EXPECT_EQ(Controller().CurrentCycleNumber(), 1);
    EXPECT_EQ(save.Store().GetInt("CycleNumber", -1), 1) << "the first Idle stores the cycle number";
    // The key is written only when a first play finishes, so its absence is what marks a first
    // play.
    EXPECT_FALSE(save.Store().HasKey("FIRSTPLAY"));
    EXPECT_TRUE(HeardSoFar().empty()) << "a listener that subscribes at its own start misses the first Idle";
}

TEST_F(LevelControllerTest, StoredValuesOfTheWrongTypeReadAsTheirDefaults) {
    // The text "3" must not be converted: the cycle reads as 1. Likewise a float 1.0 does not
    // count as the integer 1 that marks a finished first play.
    save.Store().SetString("CycleNumber", "3");
    save.Store().SetFloat("FIRSTPLAY", 1.0f);
    Launch();
    EXPECT_EQ(Controller().CurrentCycleNumber(), 1);
    EXPECT_TRUE(Controller().FirstTimePlaying());
}

TEST_F(LevelControllerTest, ListenersReadTheEndedCycleAndTheCountMovesOnAfterThem) {
    Launch();
    PlayCycle();
    PlayCycle();
    // Two finished cycles have moved the number from 1 to 3; their records are dropped so that
    // only the third cycle is compared.
    HeardSoFar().clear();
    PlayCycle(); // the third cycle ends
    // Even the CycleEnd record shows 3 in memory and in the store, since both move to 4 only after
    // the listeners have returned.
    EXPECT_THAT(HeardSoFar(), ElementsAre(Heard{"Idle", 3, false, 3}, Heard{"Started", 3, false, 3},
                                          Heard{"CycleEnd", 3, false, 3}));
    EXPECT_EQ(Controller().CurrentCycleNumber(), 4);
    EXPECT_EQ(save.Store().GetInt("CycleNumber", -1), 4);

    HeardSoFar().clear();
    // With this flag set the same sequence ends in Completed, which puts the cycle number back to
    // 1 instead of raising it to 5, again after the listeners have seen 4.
    FarmLandManager::Instance->m_IsAllLandFarmed = true;
    PlayCycle(); // the whole field harvested in cycle 4
    EXPECT_THAT(HeardSoFar(), ElementsAre(Heard{"Idle", 4, false, 4}, Heard{"Started", 4, false, 4},
                                          Heard{"Completed", 4, false, 4}));
    EXPECT_EQ(Controller().CurrentCycleNumber(), 1);
    EXPECT_EQ(save.Store().GetInt("CycleNumber", -1), 1);
}

TEST_F(LevelControllerTest, AFirstPlayEndsWithTheFirstCycleEndAndListenersStillSeeItAsFirst) {
    Launch();
    PlayCycle();
    // The extra parentheses keep the commas of the braced record from being taken as separators of
    // macro arguments.
    EXPECT_EQ(HeardSoFar().back(), (Heard{"CycleEnd", 1, true, 1}));
    EXPECT_FALSE(Controller().FirstTimePlaying());
    EXPECT_EQ(save.Store().GetInt("FIRSTPLAY", 0), 1);
}

TEST_F(LevelControllerTest, SettingTheCurrentStateAgainNotifiesNobodyButStillDoesTheBookkeeping) {
    Launch();
    Controller().SetCurrentLevelState(Started);
    HeardSoFar().clear();
    // With the key gone, only a new write during the repeated call can bring the number back.
    save.Store().DeleteKey("CycleNumber");
    Controller().SetCurrentLevelState(Started);
    EXPECT_TRUE(HeardSoFar().empty());
    EXPECT_EQ(save.Store().GetInt("CycleNumber", -1), 1) << "the unchanged number is stored again";

    // Failed is never entered by the game, but counts as a finished first play.
    Controller().SetCurrentLevelState(Failed);
    // Failed ends the first play as CycleEnd does, but leaves the cycle number at 1 where CycleEnd
    // would raise it to 2.
    EXPECT_EQ(save.Store().GetInt("FIRSTPLAY", 0), 1);
    EXPECT_FALSE(Controller().FirstTimePlaying());
    EXPECT_EQ(Controller().CurrentCycleNumber(), 1);
}

TEST_F(LevelControllerTest, OnlyTheVacuumPipeInPlayEndsACycleAndTheFieldDecidesHow) {
    struct Case {
        const char* what;
        const LevelState* state;
        ArmType tool;
        bool forceCycleEnd, forceLevelComplete, fieldFarmed;
        const LevelState* expected;
        int expectedCycle; // each case starts from a fresh save in cycle 1
        bool tiersCleared;
    };
    // The cases follow the order of the decision: the state must be Started and the tool the
    // vacuum pipe, then a forced cycle end wins over a forced completion, and only with neither
    // forced does the field decide. Only a completion earned by the field clears the tiers. In
    // "after the cycle ended" the number is 2 because entering CycleEnd during setup already
    // raised it; the call under test adds nothing.
    const Case cases[] = {
        {"saw blade", Started, ArmType::SawBlade, false, false, true, Started, 1, false},
        {"water pipe", Started, ArmType::WaterPipe, true, true, true, Started, 1, false},
        {"not playing", Idle, ArmType::VacuumPipe, true, false, true, Idle, 1, false},
        {"after the cycle ended", CycleEnd, ArmType::VacuumPipe, true, false, false, CycleEnd, 2, false},
        {"forced cycle end wins", Started, ArmType::VacuumPipe, true, true, true, CycleEnd, 2, false},
        {"forced completion keeps tiers", Started, ArmType::VacuumPipe, false, true, false, Completed, 1,
         false},
        {"harvested field clears tiers", Started, ArmType::VacuumPipe, false, false, true, Completed, 1,
         true},
        {"field not harvested", Started, ArmType::VacuumPipe, false, false, false, CycleEnd, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The save outlives each engine, so without this a case would start with the cycle number
        // and flags of the one before.
        save.Store().DeleteAll();
        for (const char* key : {"CT_LENGTH", "CT_SIZE", "CT_ENERGY"}) {
            // The tier keys must exist beforehand, or the check for their removal would pass
            // without anything having been cleared.
            save.Store().SetInt(key, 2);
        }
        Launch();
        Controller().SetCurrentLevelState(c.state);
        ArmController::Instance->SetActiveArm(c.tool);
        FarmLandManager::Instance->m_IsAllLandFarmed = c.fieldFarmed;

        Controller().SetAppropriateLevelState(c.forceCycleEnd, c.forceLevelComplete);
        EXPECT_EQ(Controller().CurrentState(), c.expected) << Controller().CurrentState()->StateName();
        EXPECT_EQ(Controller().CurrentCycleNumber(), c.expectedCycle);
        for (const char* key : {"CT_LENGTH", "CT_SIZE", "CT_ENERGY"}) {
            EXPECT_EQ(save.Store().HasKey(key), !c.tiersCleared) << key;
        }
        // The engine goes first, so no component is alive while the next round erases the save.
        Quit();
    }
}

TEST_F(LevelControllerTest, ARestartInTheMiddleOfCycleThreeResumesIt) {
    Launch();
    PlayCycle();
    PlayCycle();
    Controller().SetCurrentLevelState(Idle);
    Controller().SetCurrentLevelState(Started);
    // Quits in the state Started, which is not resumed: the relaunch begins at Idle, and only the
    // cycle number 3 and the finished first play come back from the file.
    Quit();
    save.Reopen();

    Launch();
    EXPECT_EQ(Controller().CurrentState(), Idle);
    EXPECT_EQ(Controller().CurrentCycleNumber(), 3);
    EXPECT_FALSE(Controller().FirstTimePlaying());
}

TEST_F(LevelControllerTest, CompletingTheLevelPlaysItsSoundOnceAtFullVolume) {
    Launch();
    // This cycle ends in CycleEnd, since the field is not farmed, and that state must stay silent.
    PlayCycle();
    EXPECT_TRUE(sound.Played("LevelCompleted").empty());
    Controller().SetCurrentLevelState(Completed);
    EXPECT_THAT(sound.Played("LevelCompleted"), ElementsAre(1.0f));
}

TEST_F(LevelControllerTest, SetShadowSwitchesTheFirstLightBetweenSoftAndNone) {
    Launch();
    Controller().SetShadow(false); // no light in the scene: nothing happens
    engine::Light& light = engine::GameObject::Create("Sun").AddComponent<engine::Light>();
    // Starting from Hard shows that switching shadows back on sets Soft and does not bring back
    // the light's earlier setting.
    light.Shadows = engine::LightShadows::Hard;
    Controller().SetShadow(false);
    EXPECT_EQ(light.Shadows, engine::LightShadows::None);
    Controller().SetShadow(true);
    EXPECT_EQ(light.Shadows, engine::LightShadows::Soft);
}

} // namespace
