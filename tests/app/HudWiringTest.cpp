// The composed HUD and screens answer a finger where they are drawn: the upgrade buttons buy and
// the arm and tank take the new tier, the settings icon opens the switches that are saved, and a
// grass level brings its mowing carpet.
#include "tests/app/AppTestSupport.h"

#include "app/GameSettings.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/controllers/ArmController.h"
#include "game/controllers/EnergyController.h"
#include "game/core/CVMasterAudio.h"
#include "game/core/LevelController.h"
#include "game/core/LevelDataManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/UpgradeButton.h"
#include "game/farm_land/GrassFieldController.h"
#include "game/ui/CustomToggleButton.h"
#include "game/ui/SettingIconUI.h"
#include "game/ui/SettingUI.h"
#include "game/ui/UpgradeUI.h"

namespace {

using Pelloria::Controllers::ArmController;
using Pelloria::Controllers::EnergyController;

// Every test in this fixture starts as a returning player with its own save file. Tests add their
// keys to the store first and create the game afterwards, because the game picks up saved values
// as it starts.
class HudWiringTest : public ::testing::Test {
protected:
    HudWiringTest() : save(folder.Path() / "save.db") { save.Store().SetInt("FIRSTPLAY", 1); }
    ~HudWiringTest() override {
        // The time scale and the audio flag are static, so they outlive the game and the fixture.
        // Both are put back here, or the test that switches the sound off would leave it off for
        // whatever runs next in the process.
        engine::Time::SetTimeScale(1.0f);
        Corvane::Core::CVMasterAudio::SetAsEnabled(true);
    }

    // Taps an element once its panel has come up, and lets the tap's effects run.
    void Tap(harvest::Game& game, const engine::Component& element) {
        // The centre is worked out at the moment of the call, so a panel still sliding in would be
        // tapped at a passing position. Callers therefore let the engine run first.
        game.Finger().Tap(0, app_test::CentreOf(element));
        game.GetEngine().Run(30);
    }

    // Declared before the save because members are built in this order and destroyed in reverse:
    // the folder exists when save.db is opened and is still there when the store closes.
    app_test::TempFolder folder;
    app_test::Save save;
};

TEST_F(HudWiringTest, UpgradeButtonsBuyALongerArmAndABiggerTank) {
    save.Store().SetInt("CURRENCY_IN_ACCOUNT", 5000);
    auto game = app_test::MakeGame();
    ASSERT_NE(game, nullptr);
    game->GetEngine().Run(60);
    ASSERT_TRUE(UpgradeUI::Instance->IsVisible());

    UpgradeButton* length = UpgradeUI::Instance->LengthUpgradeButton();
    UpgradeButton* energy = UpgradeUI::Instance->EnergyUpgradeButton();
    ASSERT_TRUE(length->CanUpgrade());
    // Both figures are taken before the taps, as the baseline for the comparisons below.
    const int pieces = ArmController::Instance->CurrentNoOfArmPiece();
    const float capacity = EnergyController::Instance->MaxEnergyAmount();
    Tap(*game, *length->m_Button);
    Tap(*game, *energy->m_Button);

    EXPECT_EQ(length->CurrentTier(), 1);
    EXPECT_EQ(energy->CurrentTier(), 1);
    EXPECT_EQ(ArmController::Instance->CurrentNoOfArmPiece(), static_cast<int>(length->CurrentValue()));
    EXPECT_GT(ArmController::Instance->CurrentNoOfArmPiece(), pieces);
    EXPECT_GT(EnergyController::Instance->MaxEnergyAmount(), capacity);
    EXPECT_LT(CurrencyManager::Instance->TotalCurrencyInAccount(), 5000);
    // The fallback of 0 differs from the expected 1, so a tier that was never written fails here.
    EXPECT_EQ(save.Store().GetInt("CT_LENGTH", 0), 1);

    // The tiers and the balance are still there after a restart.
    const int balance = CurrencyManager::Instance->TotalCurrencyInAccount();
    // The old game is destroyed first. Assigning the new one straight away would build it while
    // the old one and its static instances were still alive.
    game.reset();
    save.Reopen();
    game = app_test::MakeGame();
    ASSERT_NE(game, nullptr);
    game->GetEngine().Run(3);
    EXPECT_EQ(UpgradeUI::Instance->LengthUpgradeButton()->CurrentTier(), 1);
    EXPECT_EQ(CurrencyManager::Instance->TotalCurrencyInAccount(), balance);
    // One tier is worth exactly one arm piece, and the restarted game has to rebuild that length
    // from the saved tier alone.
    EXPECT_EQ(ArmController::Instance->CurrentNoOfArmPiece(), pieces + 1);
}

TEST_F(HudWiringTest, SettingsIconOpensTheSwitchesAndTheSoundChoiceIsSaved) {
    auto game = app_test::MakeGame();
    ASSERT_NE(game, nullptr);
    game->GetEngine().Run(60);
    SettingIconUI* icon = SettingIconUI::Instance.Get();
    SettingUI* screen = SettingUI::Instance.Get();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(icon->IsVisible());
    EXPECT_FALSE(screen->IsVisible());

    Tap(*game, *icon->m_SettingButton);
    ASSERT_TRUE(screen->IsShowingSettingPanel());
    EXPECT_TRUE(screen->IsVisible());
    ASSERT_TRUE(screen->m_SoundToggleButton->IsOn()) << "a fresh install has sound on";
    Tap(*game, *screen->m_SoundToggleButton->m_ToggleButton);
    EXPECT_FALSE(screen->m_SoundToggleButton->IsOn());
    EXPECT_FALSE(Corvane::Core::CVMasterAudio::_audioEnabled);
    // Read with a fallback of 1, so a missing key looks like sound on and fails. Only a stored 0
    // passes.
    EXPECT_EQ(save.Store().GetInt(SettingUI::CURRENT_SOUND_STATUS, 1), 0);

    Tap(*game, *screen->m_CloseButton);
    EXPECT_FALSE(screen->IsShowingSettingPanel());
    EXPECT_TRUE(icon->IsVisible());
    EXPECT_EQ(Pelloria::Level::LevelController::Current()->CurrentState(),
              Corvane::Core::LevelStateCollectionBase::Idle)
        << "opening the settings never starts play";
}

TEST_F(HudWiringTest, GrassLevelBringsItsCarpetAndMoneyAmount) {
    int grassLevel = -1;
    int money = 0;
    int bundleValue = 0;
    for (int i = 1; i <= 20 && grassLevel < 0; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "assets/levels/level_%02d.json", i);
        std::ifstream in(std::string(HARVEST_SOURCE_DIR) + "/" + name);
        // Level files are numbered without gaps, so the first one that can't be opened ends the
        // search.
        if (!in) {
            break;
        }
        // With exceptions turned off, a malformed file gives a discarded value, which the next
        // condition passes over.
        const nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
        if (!level.is_discarded() && level.contains("grass")) {
            // File names count from 1 and the stored index from 0: level_12.json is index 11.
            grassLevel = i - 1;
            money = level["grass"].value("moneyAmount", 0);
            bundleValue = level["grass"].value("bundleValue", 0);
        }
    }
    if (grassLevel < 0) {
        GTEST_SKIP() << "no grass level in the catalogue";
    }
    save.Store().SetInt(Corvane::Core::LevelDataManagerBase::CURRENT_LEVEL_INDEX, grassLevel);
    auto game = app_test::MakeGame();
    ASSERT_NE(game, nullptr);
    game->GetEngine().Run(3);
    auto* grass = Pelloria::Controllers::GrassFieldController::Instance.Get();
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(grass->m_MoneyAmount, money);
    EXPECT_EQ(grass->m_BundleValue, bundleValue);
    // The two amounts above come from the level file, but the number of particles comes from the
    // game's settings.
    EXPECT_EQ(grass->ParticleCount(), game->Settings().grassParticles);
    EXPECT_EQ(grass->NoOfParticleToCutToSpawnMoney(), game->Settings().grassParticles / money);
}

} // namespace
