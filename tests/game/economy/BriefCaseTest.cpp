// The briefcase shows a share of its bundles proportional to the stored balance.
#include "game/economy/BriefCase.h"

#include "engine/Engine.h"
#include "game/economy/CurrencyManager.h"
#include "tests/game/core/GameTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The bundles shown, as a pattern such as "1100000000".
std::string Shown(const BriefCase& briefCase) {
    // The pattern has one character per bundle in list order, so the position of a '1' matters as
    // well as the number of them: bundles have to be lit from the front of the list.
    std::string pattern;
    for (const auto& bundle : briefCase.m_Money) {
        pattern += bundle->ActiveSelf() ? '1' : '0';
    }
    return pattern;
}

TEST(BriefCase, FillsInProportionToTheStoredBalanceAndFollowsEveryChange) {
    game_test::SavedGame save;
    struct Case {
        float maximum;
        int stored;
        const char* shownAtStart;
    };
    // With ten bundles and a maximum of 1000 each bundle stands for 100. The share is cut down,
    // not rounded: 250 makes 2.5 bundles and shows two, 999 shows nine. 5000 is held at all ten.
    const Case cases[] = {
        {1000, 0, "0000000000"},
        {1000, 250, "1100000000"},
        {1000, 999, "1111111110"},
        {1000, 1000, "1111111111"},
        {1000, 5000, "1111111111"},
        {0, 0, "0000000000"}, // no maximum and no money: nothing, not a division fault
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " of " << c.maximum);
        save.Store().SetInt("CURRENCY_IN_ACCOUNT", c.stored);
        // The engine lives for one case only, while the store outlives it, so each new manager
        // starts from the balance written just above.
        engine::Engine engine;
        engine::GameObject& root = engine::GameObject::Create("Level");
        root.AddComponent<CurrencyManager>();
        BriefCase& briefCase = engine::GameObject::Create("Case").AddComponent<BriefCase>();
        briefCase.m_MaximumMoney = c.maximum;
        for (int i = 0; i < 10; ++i) {
            briefCase.m_Money.emplace_back(&engine::GameObject::Create("Bundle", &briefCase.GetTransform()));
        }
        engine.Tick(1.0 / 60);
        EXPECT_EQ(Shown(briefCase), c.shownAtStart);
    }

    // A credit refills the case through the currency event.
    save.Store().SetInt("CURRENCY_IN_ACCOUNT", 100);
    engine::Engine engine;
    CurrencyManager& currency = engine::GameObject::Create("Level").AddComponent<CurrencyManager>();
    BriefCase& briefCase = engine::GameObject::Create("Case").AddComponent<BriefCase>();
    briefCase.m_MaximumMoney = 1000;
    for (int i = 0; i < 10; ++i) {
        briefCase.m_Money.emplace_back(&engine::GameObject::Create("Bundle", &briefCase.GetTransform()));
    }
    engine.Tick(1.0 / 60);
    EXPECT_EQ(Shown(briefCase), "1000000000");
    // 100 + 650 is 750, which shows seven bundles. No tick runs before the check, so the refill
    // has to happen inside the call.
    currency.AddCurrencyToAccount(650);
    EXPECT_EQ(Shown(briefCase), "1111111000");
    // 750 - 1000 would be -250; the account stops at 0 and the case empties.
    currency.AddCurrencyToAccount(-1000);
    EXPECT_EQ(Shown(briefCase), "0000000000");
}

} // namespace
