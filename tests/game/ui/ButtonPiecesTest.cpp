// The button pieces: CVButton's state announcement, the restyling that follows it, and the
// squeeze while pressed.
#include "game/ui/ButtonClickPop.h"
#include "game/ui/ButtonTransitionResponse.h"
#include "game/ui/CVButton.h"
#include "game/ui/RaycastPaddingHelper.h"

#include "engine/Engine.h"
#include "engine/time/Time.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using CVF::UI::ButtonClickPop;
using CVF::UI::ButtonTransitionResponse;
using CVF::UI::CVButton;
using State = CVButton::SelectionState;

// Drives one shared scene of event system, canvas, image and button. Touches go into the event
// system, the button turns them into selection states, and listeners on OnStateTransition restyle
// their graphics. Some tests raise that event directly, which tries a state without the input that
// leads to it. Fields are set right after a component is added, and the restyling tests then run
// one frame before raising anything. The padding helper test stands apart and builds its own
// engine.
class ButtonPiecesTest : public ::testing::Test {
protected:
    // The body runs after the members are initialised, so the screen size and the engine are in
    // place before an object is created.
    ButtonPiecesTest() {
        system = &engine::CreateUIObject("EventSystem").AddComponent<engine::EventSystem>();
        engine::Canvas& canvas = uitest::MakeCanvas("Canvas");
        image = &uitest::MakeImage("Button", canvas.GetTransform(), {300, 120});
        // The image's own sprite, which has to show again once no state sprite overrides it.
        image->Sprite = "own";
        button = &image->GetGameObject().AddComponent<CVButton>();
    }
    // The id ties an Ended to its Began, so a press and its release must use the same one.
    void Touch(int id, engine::PointerPhase phase, glm::vec2 at) {
        system->Feed({.id = id, .phase = phase, .position = at});
    }

    uitest::ScreenSize screen{1080, 1920};
    engine::Engine engine;
    engine::EventSystem* system = nullptr;
    engine::Image* image = nullptr;
    CVButton* button = nullptr;
    // The centre of the 1080 x 1920 screen, inside the button.
    const glm::vec2 on{540, 960};
    // 760 away from `on` vertically, while the button is 120 high, so this point misses it.
    const glm::vec2 off{540, 200};
};

TEST_F(ButtonPiecesTest, CVButtonAnnouncesEachStateAfterItsOwnTransition) {
    std::vector<State> states;
    std::vector<glm::vec4> tintSeen;
    // Copies the tint at the moment of the announcement. If the button announced first and changed
    // its tint afterwards, tintSeen[0] would still hold the colour from before the press.
    engine::ScopedConnection c = button->OnStateTransition.Subscribe([&](State s) {
        states.push_back(s);
        tintSeen.push_back(image->TransitionColor);
    });
    Touch(1, engine::PointerPhase::Began, on);
    Touch(1, engine::PointerPhase::Ended, on);
    button->SetInteractable(false);
    // Stops the test on a mismatch, because the lines below index the recorded tints.
    ASSERT_EQ(states, (std::vector<State>{State::Pressed, State::Selected, State::Disabled}));
    EXPECT_EQ(tintSeen[0], button->Colors.PressedColor);
    EXPECT_EQ(tintSeen[2], button->Colors.DisabledColor);
}

TEST_F(ButtonPiecesTest, TheResponseSwapsSpritesAndTintsItsImagePerState) {
    auto& response = image->GetGameObject().AddComponent<ButtonTransitionResponse>();
    response.m_Button = button;
    response.m_SpriteSwap = true;
    response.m_ColorTint = true;
    response.m_SpriteState = {"hi", "press", "sel", "off"};
    response.m_ColorBlock.NormalColor = {1, 0, 0, 1};
    response.m_ColorBlock.HighlightedColor = {0, 1, 0, 1};
    response.m_ColorBlock.PressedColor = {0, 0, 1, 1};
    response.m_ColorBlock.SelectedColor = {1, 1, 0, 1};
    response.m_ColorBlock.DisabledColor = {0, 1, 1, 0.5f};
    // Runs a frame with the fields above already set, before the first state is raised.
    engine.Run(1);

    struct Case {
        State state;
        const char* sprite;
        glm::vec4 colour;
    };
    // Normal follows Disabled, so getting "own" back shows that the "off" sprite was taken away
    // again, not merely that none had been set.
    const Case cases[] = {{State::Highlighted, "hi", {0, 1, 0, 1}},
                          {State::Pressed, "press", {0, 0, 1, 1}},
                          {State::Selected, "sel", {1, 1, 0, 1}},
                          {State::Disabled, "off", {0, 1, 1, 0.5f}},
                          {State::Normal, "own", {1, 0, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        button->OnStateTransition.Raise(c.state);
        EXPECT_EQ(image->ActiveSprite(), c.sprite);
        // The response writes Color, while the button's own tint goes to TransitionColor, so the
        // two do not overwrite each other.
        EXPECT_EQ(image->Color, c.colour);
    }

    // Driven by a real press too.
    Touch(1, engine::PointerPhase::Began, on);
    // The loop ended with "own" showing, so "press" has to come from this touch.
    EXPECT_EQ(image->ActiveSprite(), "press");
    // 7 is none of the listed states. With an image to restyle, an unknown state throws instead of
    // leaving the old look.
    EXPECT_THROW(response.OnStateTransition(static_cast<State>(7)), std::out_of_range);
}

TEST_F(ButtonPiecesTest, TheResponseTintsALabelAndIgnoresAMissingGraphic) {
    engine::GameObject& textObject = engine::CreateUIObject("Text", &image->GetTransform());
    auto& label = textObject.AddComponent<engine::Label>();
    auto& onLabel = textObject.AddComponent<ButtonTransitionResponse>();
    onLabel.m_Button = button;
    onLabel.m_TargetType = ButtonTransitionResponse::TargetType::Text;
    onLabel.m_ColorTint = true;
    onLabel.m_ColorBlock.PressedColor = {0.2f, 0.3f, 0.4f, 1.0f};

    // An image target on an object without an image does nothing, whatever the state.
    auto& orphan = textObject.AddComponent<ButtonTransitionResponse>();
    orphan.m_Button = button;
    orphan.m_SpriteSwap = true;
    orphan.m_ColorTint = true;
    orphan.m_ColorBlock.PressedColor = {1, 0, 1, 1};
    engine.Run(1);

    button->OnStateTransition.Raise(State::Pressed);
    EXPECT_EQ(label.Color, glm::vec4(0.2f, 0.3f, 0.4f, 1.0f));
    // The button's image sits on the parent of the text object. It stays white, so the orphan does
    // not reach up to a graphic above it.
    EXPECT_EQ(image->Color, glm::vec4(1.0f));
    EXPECT_EQ(image->OverrideSprite, "");
    // The same value throws in the test above; here the missing image ends the call before the
    // state matters.
    EXPECT_NO_THROW(orphan.OnStateTransition(static_cast<State>(7)));
}

TEST_F(ButtonPiecesTest, TheSqueezeFollowsThePressUnlessDisabledButtonsAreExcluded) {
    struct Case {
        bool excludeDisabled;
        bool interactable;
        float pressedScale;
    };
    // The squeeze is suppressed just when both conditions meet: exclusion is on and the button is
    // not interactable. With exclusion off, a disabled button still shrinks to 0.9.
    const Case cases[] = {{false, false, 0.9f}, {false, true, 0.9f}, {true, true, 0.9f}, {true, false, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.excludeDisabled << c.interactable);
        auto& pop = image->GetGameObject().AddComponent<ButtonClickPop>();
        pop.m_RootRect = image->GetGameObject().GetComponent<engine::RectTransform>();
        pop.m_Button = button;
        pop.m_DisableWhenNotInteractable = c.excludeDisabled;
        button->SetInteractable(c.interactable);
        engine::Time::SetTimeScale(0.0f); // the squeeze runs on unscaled time

        Touch(1, engine::PointerPhase::Began, on);
        engine.Run(9);
        EXPECT_FLOAT_EQ(image->GetTransform().LocalScale().x, c.pressedScale);
        EXPECT_FLOAT_EQ(image->GetTransform().LocalScale().z, c.pressedScale);
        Touch(1, engine::PointerPhase::Ended, off); // released away from the button
        engine.Run(9);
        EXPECT_FLOAT_EQ(image->GetTransform().LocalScale().x, 1.0f);

        // The time scale is global and would otherwise stay at zero for whatever runs next.
        engine::Time::SetTimeScale(1.0f);
        // Removed at once, so that the next case's component is the only one scaling this object.
        engine::Object::DestroyImmediate(&pop);
    }
}

TEST(RaycastPaddingHelperTest, BringsAnImageAndARectangle) {
    engine::Engine engine;
    engine::GameObject& object = engine::GameObject::Create("Padding");
    // The object is made without CreateUIObject, so the rectangle found below arrives with the
    // helper.
    object.AddComponent<CVF::UI::RaycastPaddingHelper>();
    EXPECT_NE(object.GetComponent<engine::Image>(), nullptr);
    EXPECT_NE(object.GetComponent<engine::RectTransform>(), nullptr);
}

} // namespace
