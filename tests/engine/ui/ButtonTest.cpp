/*
 * Feeds touches and mouse events to an event system above a single button and checks the selection
 * states, clicks, tints and sprites that follow. The fixture subscribes to the button's two events
 * and gathers what arrives in `states` and `clicks`. A test that compares the whole list of states
 * clears it first, then acts, so the entries are just its own.
 */
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

using States = std::vector<SelectionState>;
constexpr auto N = SelectionState::Normal;
constexpr auto H = SelectionState::Highlighted;
constexpr auto P = SelectionState::Pressed;
constexpr auto S = SelectionState::Selected;
constexpr auto D = SelectionState::Disabled;

class ButtonStates : public ::testing::Test {
protected:
    ButtonStates() {
        system = &CreateUIObject("EventSystem").AddComponent<EventSystem>();
        canvas = &uitest::MakeCanvas("Canvas");
        image = &uitest::MakeImage("Button", canvas->GetTransform(), {300, 120});
        button = &image->GetGameObject().AddComponent<Button>();
        stateConnection =
            button->OnSelectionStateChanged.Subscribe([this](SelectionState s) { states.push_back(s); });
        clickConnection = button->OnClick.Subscribe([this] { ++clicks; });
    }
    void Touch(int id, PointerPhase phase, glm::vec2 at) {
        system->Feed({.id = id, .phase = phase, .position = at});
    }

    // Declared first, so it exists before the constructor body builds objects in it. The two
    // connections come last and are destroyed first, while `states`, `clicks` and the button's
    // engine still stand.
    Engine engine;
    EventSystem* system = nullptr;
    Canvas* canvas = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    States states;
    int clicks = 0;
    ScopedConnection stateConnection;
    ScopedConnection clickConnection;
    const glm::vec2 on{540, 960};
    // The button is 120 high around y 960, so 300 is well outside it.
    const glm::vec2 off{540, 300};
};

TEST_F(ButtonStates, ATouchPressesThenLeavesTheButtonSelectedUntilAPressElsewhere) {
    EXPECT_EQ(button->CurrentSelectionState(), N);
    states.clear(); // the enable-time Normal
    Touch(1, PointerPhase::Began, on);
    EXPECT_EQ(button->CurrentSelectionState(), P);
    EXPECT_EQ(image->TransitionColor, button->Colors.PressedColor);
    Touch(1, PointerPhase::Moved, off); // slid off: still the selected control, no longer pressed
    Touch(1, PointerPhase::Moved, on);
    Touch(1, PointerPhase::Ended, on);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(system->SelectedObject(), &button->GetGameObject());
    Touch(2, PointerPhase::Began, off); // nothing there: the selection is cleared
    Touch(2, PointerPhase::Ended, off);
    EXPECT_EQ(system->SelectedObject(), nullptr);
    // Press, slide off, slide back, release, then the press on empty ground that clears the
    // selection: one state each.
    EXPECT_EQ(states, (States{P, S, P, S, N}));
    EXPECT_EQ(image->TransitionColor, button->Colors.NormalColor);
    EXPECT_EQ(image->Color, glm::vec4(1.0f)); // the game's colour is never touched
}

TEST_F(ButtonStates, AMouseHighlightsOnHover) {
    states.clear();
    system->Feed({.id = -1, .phase = PointerPhase::Hover, .position = on, .touch = false});
    system->Feed({.id = -1, .phase = PointerPhase::Began, .position = on, .touch = false});
    system->Feed({.id = -1, .phase = PointerPhase::Ended, .position = on, .touch = false});
    system->Feed({.id = -1, .phase = PointerPhase::Hover, .position = off, .touch = false});
    // Selected outranks Highlighted: the mouse is still over the button after the release, and
    // moving away afterwards brings no new state.
    EXPECT_EQ(states, (States{H, P, S}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonStates, DisablingShowsDisabledAndStopsClicks) {
    states.clear();
    button->SetInteractable(false);
    EXPECT_EQ(button->CurrentSelectionState(), D);
    EXPECT_EQ(image->TransitionColor, button->Colors.DisabledColor);
    Touch(1, PointerPhase::Began, on);
    Touch(1, PointerPhase::Ended, on);
    button->Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->CurrentSelectionState(), D);
    button->SetInteractable(true);
    EXPECT_EQ(button->CurrentSelectionState(), N);

    // A canvas group switched off above the button: noticed by the next frame, and it blocks
    // clicks from code as well as from touches.
    auto& group = canvas->GetGameObject().AddComponent<CanvasGroup>();
    group.Interactable = false;
    // Click looks at the group at once, before a frame has updated the shown state.
    button->Click();
    EXPECT_EQ(clicks, 0);
    engine.Tick(1.0 / 60);
    EXPECT_EQ(button->CurrentSelectionState(), D);
    group.Interactable = true;
    engine.Tick(1.0 / 60);
    button->Click();
    EXPECT_EQ(clicks, 1);
    // The first pair comes from SetInteractable, the second from the group, seen at the two Ticks.
    EXPECT_EQ(states, (States{D, N, D, N}));
}

TEST_F(ButtonStates, SpriteSwapSetsAndClearsTheOverrideSprite) {
    image->Sprite = "button";
    // Set after the button was enabled; the next state change picks up the mode and its sprites.
    button->Transition = SelectableTransition::SpriteSwap;
    button->Sprites.PressedSprite = "button_pressed";
    button->Sprites.SelectedSprite = "button_selected";
    Touch(1, PointerPhase::Began, on);
    EXPECT_EQ(image->ActiveSprite(), "button_pressed");
    Touch(1, PointerPhase::Ended, on);
    EXPECT_EQ(image->ActiveSprite(), "button_selected");
    Touch(2, PointerPhase::Began, off);
    EXPECT_EQ(image->OverrideSprite, "");
    EXPECT_EQ(image->ActiveSprite(), "button"); // its own sprite shows again
}

// A subclass hears every state after the base transition has been applied, as the game's
// state-announcing button does.
class AnnouncingButton : public Button {
public:
    std::vector<std::pair<SelectionState, glm::vec4>> seen;

protected:
    // The base class runs first because it sets the tint; recording before it would pair the new
    // state with the colour of the old one.
    void DoStateTransition(SelectionState state, bool instant) override {
        Button::DoStateTransition(state, instant);
        seen.emplace_back(state, GetComponent<Image>()->TransitionColor);
    }
};

TEST_F(ButtonStates, SubclassesExtendTheTransition) {
    Image& other = uitest::MakeImage("Other", canvas->GetTransform(), {100, 100}, {0, 400});
    auto& announcing = other.GetGameObject().AddComponent<AnnouncingButton>();
    // The second button sits 400 above the centre, 960 + 400 = 1360, clear of the fixture's
    // button, which ends at 1020.
    Touch(1, PointerPhase::Began, {540, 1360});
    ASSERT_EQ(announcing.seen.size(), 2u); // Normal when enabled, then Pressed
    EXPECT_EQ(announcing.seen[1].first, P);
    EXPECT_EQ(announcing.seen[1].second, announcing.Colors.PressedColor);
    // The touch has not ended yet, so this also covers a button switched off while pressed.
    other.GetGameObject().SetActive(false); // switched off: back to Normal
    EXPECT_EQ(announcing.seen.back().first, N);
    EXPECT_EQ(system->SelectedObject(), nullptr);
}

} // namespace
