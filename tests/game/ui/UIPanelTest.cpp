// Panels: hidden at creation, shown after their delay on unscaled time, popping or fading with
// an optional backdrop, and ignoring touches from the moment they start to hide.
#include "game/ui/UIPanel.h"

#include "engine/Engine.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using CVF::UI::UIPanel;

// Counts finished animations through the two completion hooks, so a test can tell a show or hide
// that ran to its end from one that was cut short.
class CountingPanel : public UIPanel {
public:
    int shown = 0;
    int hidden = 0;

protected:
    void OnShowCompleted() override {
        UIPanel::OnShowCompleted();
        ++shown;
    }
    void OnHideCompleted() override { ++hidden; }
};

// The time scale is set through a static call and would carry over into later tests. Resetting it
// in a destructor also covers a test that a failed ASSERT leaves early.
struct TimeScaleGuard {
    ~TimeScaleGuard() { engine::Time::SetTimeScale(1.0f); }
};

class UIPanelTest : public ::testing::Test {
protected:
    // Root canvas > [Sibling, Screen (canvas + panel) > [Modal, Content > Button]]
    void Build(bool pop, bool modal, float delay = 0.0f) {
        engine::World::BuildScope scope(engine.GetWorld());
        engine::Canvas& root = uitest::MakeCanvas("Root");
        sibling = &uitest::MakeElement("Sibling", root.GetTransform(), {});
        engine::RectTransform& screen = uitest::MakeElement("Screen", root.GetTransform(), {});
        screen.Stretch();
        canvas = &screen.GetGameObject().AddComponent<engine::Canvas>();
        engine::Image& backdrop = uitest::MakeImage("Modal", screen.GetTransform(), {1080, 1920});
        modalGroup = &backdrop.GetGameObject().AddComponent<engine::CanvasGroup>();
        content = &uitest::MakeElement("Content", screen.GetTransform(), {.size = {600, 600}});
        contentGroup = &content->GetGameObject().AddComponent<engine::CanvasGroup>();
        engine::Image& image = uitest::MakeImage("Button", content->GetTransform(), {300, 120});
        button = &image.GetGameObject().AddComponent<engine::Button>();
        clicks = button->OnClick.Subscribe([this] { ++clicked; });

        panel = &screen.GetGameObject().AddComponent<CountingPanel>();
        panel->m_Canvas = canvas;
        panel->m_Panel = contentGroup;
        panel->m_AnimateInDuration = 0.3f;
        panel->m_AnimateOutDuration = 0.2f;
        panel->m_ShowDelay = delay;
        panel->m_HasModal = modal;
        panel->m_ModalCanvasGroup = modalGroup;
        panel->m_UsePopAnimation = pop;
        panel->m_PopRect = content;
    }
    // Turns seconds into whole frames at 60 per second. Adding 0.5 rounds to the nearest frame, so
    // 0.35 s gives 21 frames even if the product lands just under 21.
    void RunSeconds(double seconds) { engine.Run(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Reads the active flag of the Screen object, not the canvas's own Enabled flag. The panel
    // sits on that same object, so Show and its delay have to work while the panel's own object is
    // inactive.
    bool CanvasOn() const { return canvas->GetGameObject().ActiveSelf(); }

    uitest::ScreenSize screenSize{1080, 1920};
    engine::Engine engine;
    TimeScaleGuard timeScale;
    engine::RectTransform* sibling = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* modalGroup = nullptr;
    engine::RectTransform* content = nullptr;
    engine::CanvasGroup* contentGroup = nullptr;
    engine::Button* button = nullptr;
    CountingPanel* panel = nullptr;
    // Declared after the engine and therefore destroyed before it, so the subscription ends while
    // the engine is still there.
    engine::ScopedConnection clicks;
    int clicked = 0;
};

TEST_F(UIPanelTest, StartsHiddenAndNotInteractable) {
    Build(false, false);
    EXPECT_FALSE(CanvasOn());
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(contentGroup->Interactable);
    // Build never assigns PanelRect, so the panel has to fill it in itself.
    EXPECT_EQ(panel->PanelRect.Get(), content);
}

TEST_F(UIPanelTest, ADelayedShowGoesOnTopAtOnceAndAppearsAfterTheDelayEvenWhenTimeIsStopped) {
    Build(false, false, 0.5f);
    engine.Run(1);
    ASSERT_EQ(panel->GetTransform().GetSiblingIndex(), 1);
    // Puts the panel at index 0, behind Sibling, so that index 1 after Show can only come from
    // Show itself.
    panel->GetTransform().SetAsFirstSibling();
    engine::Time::SetTimeScale(0.0f);

    panel->Show();
    EXPECT_EQ(panel->GetTransform().GetSiblingIndex(), 1);
    EXPECT_EQ(contentGroup->Alpha, 0.0f);
    // 27 frames stop short of the 0.5 s delay. The next 6 reach 0.55 s, when the 0.3 s fade has
    // only just begun, and the last 21 reach 0.9 s, past its end at 0.8 s.
    RunSeconds(0.45);
    EXPECT_FALSE(CanvasOn());
    RunSeconds(0.1);
    EXPECT_TRUE(CanvasOn());
    EXPECT_TRUE(contentGroup->BlocksRaycasts);
    EXPECT_FALSE(contentGroup->Interactable); // not until the fade has ended
    EXPECT_EQ(panel->shown, 0);

    RunSeconds(0.35);
    EXPECT_FLOAT_EQ(contentGroup->Alpha, 1.0f);
    EXPECT_TRUE(contentGroup->Interactable);
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_EQ(panel->shown, 1);
}

TEST_F(UIPanelTest, APopPanelShowsItsBackdropAtOnceAndScalesInWithAnOvershoot) {
    Build(true, true);
    // Cleared by hand so that the full alpha checked below must have been set by Show.
    modalGroup->Alpha = 0.0f;
    panel->Show();
    EXPECT_EQ(modalGroup->Alpha, 1.0f);
    EXPECT_EQ(contentGroup->Alpha, 1.0f);
    // The alpha is already 1 here, so scale alone keeps the content out of sight on the first
    // frame.
    EXPECT_EQ(content->GetTransform().LocalScale(), glm::vec3(0.0f));

    // The overshoot is over by the time the pop ends at scale 1, so the peak has to be collected
    // frame by frame. The 30 frames last 0.5 s, enough for the 0.3 s animation.
    float largest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        engine.Run(1);
        largest = std::max(largest, content->GetTransform().LocalScale().x);
        EXPECT_EQ(modalGroup->Alpha, 1.0f);
    }
    EXPECT_GT(largest, 1.01f);
    EXPECT_FLOAT_EQ(content->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(panel->shown, 1);

    panel->Hide();
    RunSeconds(0.35);
    EXPECT_FLOAT_EQ(content->GetTransform().LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(modalGroup->Alpha, 0.0f);
    EXPECT_FALSE(CanvasOn());
}

TEST_F(UIPanelTest, AFadingPanelFadesItsBackdropTogetherWithTheContent) {
    Build(false, true);
    panel->Show();
    EXPECT_EQ(modalGroup->Alpha, 0.0f);
    RunSeconds(0.15);
    // Halfway through the 0.3 s fade the bounds are wide, so the easing curve can change without
    // breaking the test. The equality with the content's alpha is the strict check.
    EXPECT_GT(modalGroup->Alpha, 0.1f);
    EXPECT_LT(modalGroup->Alpha, 0.95f);
    EXPECT_FLOAT_EQ(modalGroup->Alpha, contentGroup->Alpha);
    // Build sets m_PopRect for fading panels too, so it is m_UsePopAnimation that decides whether
    // the scale is touched.
    EXPECT_EQ(content->GetTransform().LocalScale(), glm::vec3(1.0f)); // no pop
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(modalGroup->Alpha, 1.0f);
    EXPECT_FLOAT_EQ(contentGroup->Alpha, 1.0f);
}

TEST_F(UIPanelTest, HidingIgnoresTouchesAtOnceAndStaysVisibleUntilTheAnimationEnds) {
    Build(false, false);
    panel->Show();
    RunSeconds(0.4);
    button->Click();
    ASSERT_EQ(clicked, 1);

    panel->Hide();
    // No frame runs between Hide and this click, so the content must stop being interactable
    // inside Hide itself.
    button->Click();
    EXPECT_EQ(clicked, 1);
    // Halfway through the 0.2 s hide. The content still blocks raycasts although it ignores
    // clicks, so touches do not fall through to what lies behind it.
    RunSeconds(0.1);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_TRUE(contentGroup->BlocksRaycasts);
    EXPECT_EQ(panel->hidden, 0);
    RunSeconds(0.15);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(contentGroup->BlocksRaycasts);
    EXPECT_FLOAT_EQ(contentGroup->Alpha, 0.0f);
    EXPECT_EQ(panel->hidden, 1);

    // Hiding a hidden panel plays the hide again.
    panel->Hide();
    RunSeconds(0.25);
    // The completion hook runs again for a panel that was already hidden, so an override of
    // OnHideCompleted must tolerate repeated calls.
    EXPECT_EQ(panel->hidden, 2);
    EXPECT_FALSE(panel->IsVisible());
}

TEST_F(UIPanelTest, ALaterShowOrHideWinsOverTheUnfinishedOne) {
    Build(false, false, 0.5f);
    // Hidden again during the show delay: the delayed show never turns the canvas on.
    panel->Show();
    RunSeconds(0.2);
    panel->Hide();
    // The abandoned show would have finished 0.8 s after its call (0.5 s delay plus 0.3 s fade).
    // This run ends at 1.2 s, late enough to catch it.
    RunSeconds(1.0);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_EQ(panel->shown, 0);

    // Shown again during the hide: the old hide does not switch it off afterwards.
    panel->m_ShowDelay = 0.0f;
    panel->Show();
    RunSeconds(0.4);
    panel->Hide();
    // Interrupts the 0.2 s hide at its midpoint. The full second that follows covers both the
    // moment the old hide would have ended and the whole new fade.
    RunSeconds(0.1);
    panel->Show();
    RunSeconds(1.0);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_TRUE(contentGroup->Interactable);
    EXPECT_FLOAT_EQ(contentGroup->Alpha, 1.0f);
    // The show cancelled during its delay is not counted; the two later ones each ran to their
    // end.
    EXPECT_EQ(panel->shown, 2);
}

} // namespace
