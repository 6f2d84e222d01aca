// The upgrade button's particle burst: it plays on every click, a refused purchase included.
#include "game/economy/UpgradeButton.h"

#include "engine/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UI.h"
#include "game/economy/CurrencyManager.h"
#include "tests/game/core/GameTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks that the particle burst follows the click and not the purchase. The button is wired by
// hand to a system that neither loops nor plays on awake and emits only five particles at time 0,
// so a playing system points to a click. The refused click calls OnButtonClick directly; the paid
// one goes through the Button once a credit has made it interactable.
TEST(UpgradeButtonBurstTest, EveryClickBurstsWhetherOrNotThePurchaseGoesThrough) {
    game_test::SavedGame save;
    game_test::RecordedSound sound{"Upgrade"};
    engine::Engine engine;
    auto* currency = &engine::GameObject::Create("Currency").AddComponent<CurrencyManager>();
    engine::GameObject& object = engine::CreateUIObject("Upgrade");
    auto& button = object.AddComponent<UpgradeButton>();
    button.m_Button = &object.AddComponent<engine::Button>();
    button.m_UpgradeSFX = "Upgrade";
    auto& burst =
        engine::GameObject::Create("Burst", &object.GetTransform()).AddComponent<engine::ParticleSystem>();
    burst.Main.PlayOnAwake = false;
    burst.Main.Looping = false;
    burst.Main.Duration = 0.2f;
    burst.Main.StartLifetime = engine::ParticleValue::Constant(0.1f);
    burst.Emission.RateOverTime = 0.0f;
    burst.Emission.Bursts.push_back({0.0f, 5});
    button.m_UpgradeParticleSystem = burst;
    auto table = std::make_shared<TierData>();
    // Tier 1 costs 100, so the later credit of 100 pays for exactly one tier.
    table->TierDataList = {{0, 1.0f}, {100, 2.0f}, {200, 3.0f}};
    button.Init(table, "LENGTH");
    engine.Tick(0.01);
    ASSERT_FALSE(burst.IsPlaying());

    button.OnButtonClick(); // nothing in the account
    EXPECT_EQ(button.CurrentTier(), 0);
    EXPECT_TRUE(burst.IsPlaying()) << "a refused purchase still bursts";
    engine.Tick(0.01);
    EXPECT_EQ(burst.ParticleCount(), 5);
    // Forty steps of 0.01 s make 0.4 s, longer than the 0.2 s duration plus the 0.1 s lifetime, so
    // the next IsPlaying can only come from the second click.
    engine.Run(40, 0.01);
    ASSERT_FALSE(burst.IsAlive()) << "the first burst is over";

    currency->AddCurrencyToAccount(100);
    ASSERT_TRUE(button.m_Button->IsInteractable());
    button.m_Button->Click();
    EXPECT_EQ(button.CurrentTier(), 1);
    EXPECT_TRUE(burst.IsPlaying()) << "the purchase bursts again";
    engine.Tick(0.01);
    EXPECT_EQ(burst.ParticleCount(), 5);
}

} // namespace
