// Which HUD panels show in which level state, for a new player and a returning one.
#include "game/ui/CurrencyUI.h"
#include "game/ui/JoystickUI.h"
#include "game/ui/LevelProgressionUI.h"
#include "game/ui/SwappingButtonsUIManager.h"
#include "game/ui/UpgradeUI.h"
#include "game/ui/WaterTankUI.h"
#include "tests/game/ui/HudTestSupport.h"

#include <array>
#include <string>
#include <vector>

namespace {

using Corvane::Core::LevelState;
using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Level::LevelStateCollection;

// Money, tank gauge, level bars, upgrades, joystick, tool-swap button.
using Visible = std::array<bool, 6>;

// One row of the table: the save to start from, the steps to play in order, and what must be
// visible once the last has settled. Empty steps check the state the level enters by itself at
// start.
struct Case {
    const char* name;
    bool firstPlay;
    std::vector<const LevelState*> steps; // nullptr: the tool-swap button is offered
    Visible visible;
    // Expected even when the joystick panel is hidden, since the images keep the last alpha
    // written to them.
    float joystickAlpha;
};

class HudVisibilityTest : public ::testing::TestWithParam<Case> {};

// A whole scene built inside the test body, because the player kind comes from the parameter and
// has to be in the save before the level controller and panels exist.
struct Hud : hud_test::HudScene {
    // The base constructor runs first, storing FIRSTPLAY as 0 for a new player or 1 for a
    // returning one and creating the level controller; only then are the panels made.
    explicit Hud(bool firstPlay) : HudScene(firstPlay) {
        currency = &hud_test::MakePanel<CurrencyUI>("Money");
        tank = &hud_test::MakePanel<WaterTankUI>("Tank");
        bars = &hud_test::MakePanel<LevelProgressionUI>("Bars");
        upgrades = &hud_test::MakePanel<UpgradeUI>("Upgrades");
        joystick = &hud_test::MakePanel<JoystickUI>("Joystick", [this](JoystickUI& panel,
                                                                       engine::GameObject& content) {
            background =
                &engine::CreateUIObject("Background", &content.GetTransform()).AddComponent<engine::Image>();
            // Three different channels and full alpha, so an expected alpha of 0 or 0.85 can only
            // come from the panel, and a replaced colour would show in the red check.
            background->Color = {0.2f, 0.4f, 0.6f, 1.0f};
            panel.m_JoystickBackground = background;
            panel.m_JoystickHandle =
                engine::CreateUIObject("Handle", &content.GetTransform()).AddComponent<engine::Image>();
        });
        swap = &hud_test::MakePanel<SwappingButtonsUIManager>("Swap");
    }
    // Test leaves TestBody pure virtual, so a scene created as a plain local object has to define
    // it.
    void TestBody() override {}
    // The order must match the columns of Visible and of the case table.
    Visible Now() const {
        return {currency->IsVisible(), tank->IsVisible(),     bars->IsVisible(),
                upgrades->IsVisible(), joystick->IsVisible(), swap->IsVisible()};
    }

    CurrencyUI* currency = nullptr;
    WaterTankUI* tank = nullptr;
    LevelProgressionUI* bars = nullptr;
    UpgradeUI* upgrades = nullptr;
    JoystickUI* joystick = nullptr;
    engine::Image* background = nullptr;
    SwappingButtonsUIManager* swap = nullptr;
};

// Turns the flags into digits so a failure shows all six panels at once: {1, 1, 1, 0, 1, 0}
// becomes "111010".
std::string Show(const Visible& v) {
    std::string s;
    for (bool b : v) {
        s += b ? '1' : '0';
    }
    return s;
}

TEST_P(HudVisibilityTest, PanelsFollowTheLevelState) {
    const Case& c = GetParam();
    Hud hud(c.firstPlay);
    hud.Wait(0.05); // every start has run and entered Idle
    for (const LevelState* step : c.steps) {
        if (step) {
            hud.level->SetCurrentLevelState(step);
        } else {
            hud.swap->ActiveVacuumPipeButton();
        }
        // Five 10 ms frames, so the panels respond to one step before the next is taken.
        hud.Wait(0.05);
    }
    EXPECT_EQ(Show(hud.Now()), Show(c.visible));
    EXPECT_FLOAT_EQ(hud.background->Color.a, c.joystickAlpha);
    EXPECT_FLOAT_EQ(hud.background->Color.r, 0.2f); // only the alpha changes
    EXPECT_FLOAT_EQ(hud.joystick->m_JoystickHandle->Color.a, c.joystickAlpha);
}

const LevelState* const Idle = LevelStateCollectionBase::Idle;
const LevelState* const Started = LevelStateCollectionBase::Started;
const LevelState* const Completed = LevelStateCollectionBase::Completed;
const LevelState* const Failed = LevelStateCollectionBase::Failed;
const LevelState* const OFFER = nullptr;

// Alpha is 0 until the first Started and 0.85 from then on, even after Completed hides everything.
// Upgrades need a cycle end first for a new player: Started then Idle leaves them off, Started,
// CycleEnd, Idle shows them in place of the joystick. Case names become test name suffixes, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    States, HudVisibilityTest,
    ::testing::Values(
        //                                            money tank bars upgr joy  swap
        Case{"NewPlayerAtStart", true, {}, {1, 1, 1, 0, 1, 0}, 0.0f},
        Case{"ReturningAtStart", false, {}, {1, 1, 1, 1, 0, 0}, 0.0f},
        Case{"NewPlayerStarted", true, {Started}, {1, 1, 1, 0, 1, 0}, 0.85f},
        Case{"ReturningStartedAndOffered", false, {Started, OFFER}, {1, 1, 1, 0, 1, 1}, 0.85f},
        Case{"CycleEndKeepsTheOffer",
             false,
             {Started, OFFER, LevelStateCollection::CycleEnd},
             {0, 0, 0, 0, 0, 1},
             0.85f},
        Case{"NewPlayerBackAtIdleWithoutCycleEnd", true, {Started, Idle}, {1, 1, 1, 0, 1, 0}, 0.85f},
        Case{"UpgradesAtTheFirstIdleAfterTheFirstCycleEnd",
             true,
             {Started, LevelStateCollection::CycleEnd, Idle},
             {1, 1, 1, 1, 0, 0},
             0.85f},
        Case{"Completed", true, {Started, Completed}, {0, 0, 0, 0, 0, 0}, 0.85f},
        Case{"FailedHidesOnlyTheUpgrades", false, {Failed}, {1, 1, 1, 0, 0, 0}, 0.0f}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
