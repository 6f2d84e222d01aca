// The money label: its text follows every change of the balance and its pill fits the text.
#include "game/ui/CurrencyUI.h"

#include "game/economy/CurrencyManager.h"
#include "tests/game/ui/HudTestSupport.h"

namespace {

class CurrencyUITest : public hud_test::HudScene {
protected:
    CurrencyUITest() {
        save.Store().SetInt("CURRENCY_IN_ACCOUNT", 12345);
        currency = &engine::GameObject::Create("Currency").AddComponent<CurrencyManager>();
        label =
            &hud_test::MakePanel<CurrencyUI>("Money", [this](CurrencyUI& panel, engine::GameObject& content) {
                engine::GameObject& pill = engine::CreateUIObject("Pill", &content.GetTransform());
                pill.AddComponent<engine::Image>();
                container = pill.GetComponent<engine::RectTransform>();
                container->SizeDelta = {10.0f, 64.0f};
                text = &engine::CreateUIObject("Text", &pill.GetTransform()).AddComponent<engine::Label>();
                panel.m_LabelContainer = container;
                panel.m_TotalCurrencyText = text;
                panel.m_Offset = 40.0f;
            });
    }
    CurrencyManager* currency = nullptr;
    CurrencyUI* label = nullptr;
    engine::RectTransform* container = nullptr;
    engine::Label* text = nullptr;
};

TEST_F(CurrencyUITest, ShowsTheRoundedBalanceAndFitsThePillWithinATenthOfASecond) {
    Wait(0.01); // start
    EXPECT_EQ(text->Text(), "$12.3K");
    const float wide = text->PreferredWidth() + 40.0f;
    Wait(0.05);
    EXPECT_GT(container->SizeDelta.x, 10.0f);
    EXPECT_LT(container->SizeDelta.x, wide);
    Wait(0.06);
    EXPECT_FLOAT_EQ(container->SizeDelta.x, wide);
    EXPECT_FLOAT_EQ(container->SizeDelta.y, 64.0f);

    // Spending goes through the currency manager, which refreshes the label directly; a change
    // in the middle of a resize retargets it.
    currency->AddCurrencyToAccount(-12340);
    EXPECT_EQ(text->Text(), "$5");
    Wait(0.03);
    currency->AddCurrencyToAccount(1000000);
    EXPECT_EQ(text->Text(), "$1M");
    Wait(0.11);
    EXPECT_FLOAT_EQ(container->SizeDelta.x, text->PreferredWidth() + 40.0f);
    EXPECT_LT(container->SizeDelta.x, wide);
}

} // namespace
