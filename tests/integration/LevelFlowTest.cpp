// Whole levels played by the bot on a real save: quitting in the middle of a level and coming
// back, and completing a level (the reward, the cleared tiers, the next level's scene).
#include "GameSession.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/core/LevelDataManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/UpgradeButton.h"
#include "game/ui/CustomToggleButton.h"
#include "game/ui/LevelCompletedUI.h"
#include "game/ui/PlayButtonUI.h"
#include "game/ui/SettingIconUI.h"
#include "game/ui/SettingUI.h"
#include "game/ui/UpgradeUI.h"

#include <variant>

namespace harvest::testing {
namespace {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Level::LevelStateCollection;

constexpr int MINUTE = 60 * 60; // frames

int StoredCycle(GameSession& session) {
    return session.store().GetInt("CycleNumber", 1);
}

struct Tiers {
    int length = -1, size = -1, energy = -1;
    bool operator==(const Tiers&) const = default;
};

Tiers ShopTiers() {
    auto* shop = UpgradeUI::Instance.Get();
    if (!shop) {
        return {};
    }
    return {shop->LengthUpgradeButton()->CurrentTier(), shop->SizeUpgradeButton()->CurrentTier(),
            shop->EnergyUpgradeButton()->CurrentTier()};
}

// Taps a button as a finger would, once it can be touched; false if it never could.
bool TapWhenTouchable(GameSession& session, const engine::Button* button, int maxFrames = 300) {
    glm::vec2 at;
    if (!session.RunUntil([&] { return TouchableButtonCentre(button, &at); }, maxFrames, false)) {
        return false;
    }
    session.game().Finger().Tap(1, at);
    session.RunUntil([&] { return session.game().Finger().Idle(); }, 10, false);
    session.RunUntil([] { return false; }, 5, false);
    return true;
}

TEST(LevelFlow, QuittingInTheThirdCycleResumesThereWithMoneyTiersAndSettings) {
    const std::string save = FreshPath("resume.db");
    int money = 0;
    Tiers tiers;
    {
        GameSession session(save, 3);
        ASSERT_TRUE(session.Ok());
        // Two cycles that end with the tank dry, short of a whole harvest, then the third's Idle.
        for (int cycle = 1; cycle <= 2; ++cycle) {
            ASSERT_TRUE(EndCycleByRunningDry(session)) << "cycle " << cycle;
        }
        ASSERT_TRUE(session.RunUntil(
            [&] {
                return StoredCycle(session) == 3 && CurrentLevelState() == LevelStateCollectionBase::Idle;
            },
            MINUTE));
        ASSERT_EQ(session.progress().LevelsCompleted(), 0);

        // The player switches the sound off and the haptics on.
        auto* settings = SettingUI::Instance.Get();
        auto* icon = SettingIconUI::Instance.Get();
        ASSERT_TRUE(settings && icon);
        ASSERT_TRUE(TapWhenTouchable(session, icon->m_SettingButton.Get()));
        ASSERT_TRUE(TapWhenTouchable(session, settings->m_SoundToggleButton->m_ToggleButton.Get()));
        ASSERT_TRUE(TapWhenTouchable(session, settings->m_HapticToggleButton->m_ToggleButton.Get()));
        ASSERT_TRUE(TapWhenTouchable(session, settings->m_CloseButton.Get()));
        EXPECT_FALSE(settings->IsSoundStatusOn());
        EXPECT_TRUE(settings->IsHapticStatusOn());

        // Into the third cycle, and out in the middle of it.
        ASSERT_TRUE(session.RunUntil([] { return CurrentLevelState() == LevelStateCollectionBase::Started; },
                                     MINUTE));
        session.RunUntil([] { return false; }, 5 * 60);
        ASSERT_EQ(CurrentLevelState(), LevelStateCollectionBase::Started);
        money = CurrencyManager::Instance->TotalCurrencyInAccount();
        tiers = ShopTiers();
        EXPECT_GT(money + tiers.length + tiers.size + tiers.energy, 0) << "two cycles earned nothing";
    }
    GameSession relaunched(save, 3);
    ASSERT_TRUE(relaunched.Ok());
    relaunched.Frame(false);
    auto* controller = Pelloria::Level::LevelController::Current();
    EXPECT_EQ(CurrentLevelState(), LevelStateCollectionBase::Idle);
    EXPECT_EQ(controller->CurrentCycleNumber(), 3);
    EXPECT_FALSE(controller->FirstTimePlaying());
    EXPECT_EQ(CurrencyManager::Instance->TotalCurrencyInAccount(), money);
    EXPECT_EQ(ShopTiers(), tiers);
    EXPECT_FALSE(SettingUI::Instance->IsSoundStatusOn());
    EXPECT_TRUE(SettingUI::Instance->IsHapticStatusOn());
    // A returning player: the play button, not the hint.
    auto* play = engine::World::Current()->FindObjectOfType<PlayButtonUI>(true);
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(relaunched.RunUntil([&] { return play->IsVisible(); }, 120, false));
    ExpectStoredKeysFollowTheRules(relaunched.store());
}

TEST(LevelFlow, CompletingALevelPaysTheRewardOnceClearsTheTiersAndLoadsTheNextLevel) {
    GameSession session(FreshPath("complete.db"), 5);
    ASSERT_TRUE(session.Ok());
    ASSERT_TRUE(session.RunUntil([] { return CurrentLevelState() == LevelStateCollectionBase::Completed; },
                                 60 * MINUTE));
    const int balance = CurrencyManager::Instance->TotalCurrencyInAccount();
    const int scenes = session.game().LevelScenesLoaded();
    const int levels = CatalogueSize();
    ASSERT_GT(levels, 0);
    // At once: the tiers are gone, the next level is stored, the cycles start again.
    for (const char* key : {"CT_LENGTH", "CT_SIZE", "CT_ENERGY"}) {
        EXPECT_FALSE(session.store().HasKey(key)) << key;
    }
    EXPECT_EQ(session.store().GetInt("cln_", 0), 2);
    EXPECT_EQ(session.store().GetInt("cli_", -1), 1 % levels);
    EXPECT_EQ(session.store().GetInt("CycleNumber", 0), 1);
    EXPECT_EQ(session.store().GetInt("CURRENCY_IN_ACCOUNT", -1), balance)
        << "the reward came before the next button";

    // The bot takes the next button; the reward is counted in and the next level is built.
    ASSERT_TRUE(session.RunUntil([&] { return session.game().LevelScenesLoaded() > scenes; }, MINUTE));
    session.RunUntil([] { return CurrentLevelState() == LevelStateCollectionBase::Idle; }, 60, false);
    EXPECT_EQ(CurrencyManager::Instance->TotalCurrencyInAccount(), balance + 1000);
    EXPECT_EQ(session.store().GetInt("CURRENCY_IN_ACCOUNT", -1), balance + 1000);
    EXPECT_EQ(ShopTiers(), (Tiers{0, 0, 0}));
    auto* data = dynamic_cast<Pelloria::Controllers::LevelDataManager*>(
        Corvane::Core::LevelDataManagerBase::Instance.Get());
    ASSERT_TRUE(data && data->m_Environment);
    EXPECT_EQ(data->m_Environment->Name(), levels > 1 ? "Level/02" : "Level/01");

    int rewards = 0;
    for (const auto& event : session.game().AnalyticsEvents()) {
        if (const auto* resource = std::get_if<engine::ResourceEvent>(&event)) {
            rewards += resource->itemId == "LevelEndBonus" ? 1 : 0;
            if (resource->itemId == "LevelEndBonus") {
                EXPECT_EQ(resource->amount, 1000.0f);
                EXPECT_EQ(resource->flow, engine::ResourceFlow::Source);
            }
        }
    }
    EXPECT_EQ(rewards, 1);
    ExpectStoredKeysFollowTheRules(session.store());
}

} // namespace
} // namespace harvest::testing
