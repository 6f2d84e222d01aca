// The two pointing arrows: one pass after each tank upgrade, and an endless loop while enabled.
#include "game/ui/EnergyArrowAnimation.h"
#include "game/ui/NextArrowAnimation.h"

#include "game/controllers/EnergyController.h"
#include "tests/game/ui/HudTestSupport.h"

namespace {

class ArrowAnimationTest : public hud_test::HudScene {
protected:
    // An arrow component on its own object (inactive until `configure` is done), moving a
    // separate arrow rectangle from (0, 0) to (0, 100) in 0.5 s.
    template <class T> T& MakeArrow(bool startActive = true) {
        engine::GameObject& root = engine::CreateUIObject("Arrows");
        root.SetActive(false);
        arrow = engine::CreateUIObject("Arrow", &root.GetTransform()).GetComponent<engine::RectTransform>();
        auto* a = engine::CreateUIObject("A", &root.GetTransform()).GetComponent<engine::RectTransform>();
        auto* b = engine::CreateUIObject("B", &root.GetTransform()).GetComponent<engine::RectTransform>();
        b->AnchoredPosition = {0.0f, 100.0f};
        arrow->AnchoredPosition = {0.0f, 50.0f};
        T& animation = root.AddComponent<T>();
        animation.m_Arrow = arrow;
        animation.m_PointA = a;
        animation.m_PointB = b;
        animation.m_AnimationDuration = 0.5f;
        root.SetActive(startActive);
        return animation;
    }
    engine::RectTransform* arrow = nullptr;
};

TEST_F(ArrowAnimationTest, TheNextArrowRepeatsFromAToBWhileEnabled) {
    NextArrowAnimation& next = MakeArrow<NextArrowAnimation>();
    Wait(0.02);
    EXPECT_LT(arrow->AnchoredPosition.y, 20.0f); // restarted from A, not from where it stood
    Wait(0.3);
    const float midway = arrow->AnchoredPosition.y;
    EXPECT_GT(midway, 20.0f);
    Wait(0.27);
    EXPECT_LT(arrow->AnchoredPosition.y, midway); // back at A for the next pass
    EXPECT_TRUE(next.IsMoving());

    next.GetGameObject().SetActive(false);
    EXPECT_FALSE(next.IsMoving());
    const float frozen = arrow->AnchoredPosition.y;
    Wait(0.2);
    EXPECT_FLOAT_EQ(arrow->AnchoredPosition.y, frozen);
}

TEST_F(ArrowAnimationTest, TheEnergyArrowMakesOnePassPerTankUpgrade) {
    auto& tank = engine::GameObject::Create("Tank").AddComponent<Pelloria::Controllers::EnergyController>();
    EnergyArrowAnimation& energy = MakeArrow<EnergyArrowAnimation>();
    arrow->GetGameObject().SetActive(false);
    Wait(0.02); // starts: subscribed
    ASSERT_FALSE(energy.IsMoving());

    tank.OnEnergyTankUpgrade.Raise(500.0f);
    EXPECT_TRUE(arrow->GetGameObject().ActiveSelf());
    Wait(0.3);
    EXPECT_GT(arrow->AnchoredPosition.y, 0.0f);
    EXPECT_LT(arrow->AnchoredPosition.y, 100.0f);
    Wait(0.25);
    EXPECT_FLOAT_EQ(arrow->AnchoredPosition.y, 100.0f);
    EXPECT_FALSE(arrow->GetGameObject().ActiveSelf());
    EXPECT_FALSE(energy.IsMoving());
}

} // namespace
