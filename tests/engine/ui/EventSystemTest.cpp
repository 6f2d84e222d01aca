/*
 * Checks which objects a point hits and in what order, then which pointer events those objects
 * hear. The first test asks the raycast directly; the others feed an event system, straight or
 * through scripted input and engine frames, while recorders on the images write lines such as
 * "Left:press" to one shared log. The order of the lines is compared as well, so it is part of the
 * behaviour these tests hold fixed.
 */
#include "UiTestSupport.h"

#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Keeps the raycast's order, topmost first; a point that hits nothing gives an empty list.
std::vector<std::string> NamesAt(glm::vec2 point) {
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(point, hits);
    std::vector<std::string> names;
    for (const RaycastResult& hit : hits) {
        names.push_back(hit.gameObject->Name());
    }
    return names;
}

using Names = std::vector<std::string>;

TEST(EventSystemRaycast, TopmostFirstBySortOrderThenHierarchy) {
    Engine engine;
    const glm::vec2 centre(540, 960);
    // The higher-order canvas is enabled first: sort order, not creation, puts it on top.
    Canvas& top = uitest::MakeCanvas("Top", 1);
    uitest::MakeImage("Popup", top.GetTransform(), {50, 50});
    Canvas& main = uitest::MakeCanvas("Main", 0);
    Image& back = uitest::MakeImage("Back", main.GetTransform(), {1080, 1920});
    Image& first = uitest::MakeImage("First", main.GetTransform(), {400, 400});
    Image& firstChild = uitest::MakeImage("FirstChild", first.GetTransform(), {100, 100});
    Image& second = uitest::MakeImage("Second", main.GetTransform(), {300, 300});
    Label& caption = second.GetGameObject().AddComponent<Label>(); // labels take no touches
    caption.SetText("caption");
    // A later canvas of the same order draws over the earlier one.
    Canvas& same = uitest::MakeCanvas("Same", 0);
    uitest::MakeImage("Badge", same.GetTransform(), {20, 20}, {200, 0});

    // Canvas order decides first, then the hierarchy: a later sibling lies above an earlier one
    // and its children, and a child above its parent. Badge shares the order 0 but is 200 to the
    // right.
    EXPECT_EQ(NamesAt(centre), (Names{"Popup", "Second", "FirstChild", "First", "Back"}));
    EXPECT_EQ(EventSystem::Topmost(centre)->Name(), "Popup");
    // Second reaches 150 from the centre and First 200, so 180 hits only First and the background.
    EXPECT_EQ(NamesAt(centre + glm::vec2(180, 0)), (Names{"First", "Back"})); // outside Second
    // 200 is exactly First's right edge, which still counts as a hit.
    EXPECT_EQ(NamesAt(centre + glm::vec2(200, 0)), (Names{"Badge", "First", "Back"}));
    EXPECT_EQ(NamesAt({-5, 5}), Names{}); // off the screen

    // A nested canvas that overrides sorting lifts its content above the higher canvas.
    GameObject& nested = CreateUIObject("Nested", &back.GetTransform());
    // It hangs under Back, the lowest image, so only its own order of 5 against Top's 1 can bring
    // Raised to the front.
    auto& nestedCanvas = nested.AddComponent<Canvas>();
    nestedCanvas.OverrideSorting = true;
    nestedCanvas.SortOrder = 5;
    uitest::MakeImage("Raised", nested.GetTransform(), {10, 10});
    EXPECT_EQ(NamesAt(centre).front(), "Raised");
    nestedCanvas.SetEnabled(false); // a disabled canvas hides its content from touches
    EXPECT_EQ(NamesAt(centre).front(), "Popup");

    top.SetEnabled(false);
    EXPECT_EQ(NamesAt(centre), (Names{"Second", "FirstChild", "First", "Back"}));
    auto& passThrough = second.GetGameObject().AddComponent<CanvasGroup>();
    passThrough.BlocksRaycasts = false;
    passThrough.Alpha = 0.0f;
    EXPECT_EQ(NamesAt(centre), (Names{"FirstChild", "First", "Back"}));
    firstChild.GetGameObject().SetActive(false);
    first.RaycastTarget = false;
    EXPECT_EQ(NamesAt(centre), Names{"Back"});
    passThrough.BlocksRaycasts = true; // alpha 0 still takes touches
    EXPECT_EQ(NamesAt(centre), (Names{"Second", "Back"}));
    second.SetEnabled(false);
    EXPECT_EQ(NamesAt(centre), Names{"Back"});
}

// Records every pointer event its object hears.
class Recorder : public Component,
                 public IPointerPressHandler,
                 public IPointerReleaseHandler,
                 public IPointerClickHandler,
                 public IPointerDragHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    // Not owned. It must be set before the first event, because Note writes through it without a
    // check.
    std::vector<std::string>* log = nullptr;
    bool destroyOnPress = false;

    void OnPointerPress(const PointerEventData&) override {
        Note("press");
        if (destroyOnPress) {
            // This destroys the recorder itself, so the note is written first and no member is
            // used afterwards.
            Object::DestroyImmediate(&GetGameObject());
        }
    }
    void OnPointerRelease(const PointerEventData&) override { Note("release"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }
    void OnPointerDrag(const PointerEventData& d) override {
        // The x is cut to a whole number, so the log also shows where the drag was.
        Note("drag@" + std::to_string(int(d.position.x)));
    }
    void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("exit"); }

private:
    void Note(const std::string& what) { log->push_back(GetGameObject().Name() + ":" + what); }
};

class EventDispatch : public ::testing::Test {
protected:
    EventDispatch() {
        system = &CreateUIObject("EventSystem").AddComponent<EventSystem>();
        Canvas& canvas = uitest::MakeCanvas("Canvas");
        // Centred at x 540 - 300 = 240 and 840, each 200 wide: they cover 140 to 340 and 740 to
        // 940, with a gap between.
        left = &uitest::MakeImage("Left", canvas.GetTransform(), {200, 200}, {-300, 0});
        right = &uitest::MakeImage("Right", canvas.GetTransform(), {200, 200}, {300, 0});
        // The icon has no handler of its own: its parent hears the events.
        uitest::MakeImage("Icon", left->GetTransform(), {50, 50});
        for (Image* image : {left, right}) {
            image->GetGameObject().AddComponent<Recorder>().log = &log;
        }
    }
    void Feed(int id, PointerPhase phase, glm::vec2 at, bool touch = true) {
        system->Feed({.id = id, .phase = phase, .position = at, .touch = touch});
    }

    std::vector<std::string> log; // outlives the engine and everything that writes to it
    Engine engine;
    EventSystem* system = nullptr;
    Image* left = nullptr;
    Image* right = nullptr;
    const glm::vec2 leftAt{240, 960};
    const glm::vec2 rightAt{840, 960};
};

TEST_F(EventDispatch, ATapPressesReleasesAndClicksTheElementUnderIt) {
    EXPECT_EQ(EventSystem::Current(), system);
    Feed(1, PointerPhase::Began, leftAt); // on the icon, heard by its parent
    EXPECT_EQ(system->PressedPointerCount(), 1);
    Feed(1, PointerPhase::Stationary, leftAt);
    Feed(1, PointerPhase::Ended, leftAt);
    // A finger enters only once it presses, and it leaves when it lifts, so enter follows the
    // press and exit comes last.
    EXPECT_EQ(log, (Names{"Left:press", "Left:enter", "Left:release", "Left:click", "Left:exit"}));
    EXPECT_EQ(system->PressedPointerCount(), 0);
}

TEST_F(EventDispatch, AClickNeedsPressAndReleaseOnTheSameElement) {
    Feed(1, PointerPhase::Began, leftAt);
    // One move from element to element: the exit and enter are sent first, then the drag goes to
    // Left with the finger at 840.
    Feed(1, PointerPhase::Moved, rightAt);
    Feed(1, PointerPhase::Ended, rightAt);
    // The drag and the release go to the pressed element; the finger's path enters and leaves.
    EXPECT_EQ(log, (Names{"Left:press", "Left:enter", "Left:exit", "Right:enter", "Left:drag@840",
                          "Left:release", "Right:exit"}));
    log.clear();
    // Leaving and coming back before the release still clicks.
    Feed(2, PointerPhase::Began, rightAt);
    // y 100 is below both images, which start at 860.
    Feed(2, PointerPhase::Moved, {540, 100});
    Feed(2, PointerPhase::Moved, rightAt);
    Feed(2, PointerPhase::Ended, rightAt);
    EXPECT_EQ(log.back(), "Right:exit");
    EXPECT_EQ(log[log.size() - 2], "Right:click");
}

TEST_F(EventDispatch, ACanceledTouchReleasesWithoutAClick) {
    Feed(3, PointerPhase::Began, rightAt);
    Feed(3, PointerPhase::Canceled, rightAt);
    EXPECT_EQ(log, (Names{"Right:press", "Right:enter", "Right:release", "Right:exit"}));
    log.clear();
    // A second Began for a pointer whose end never came finishes the first without a click.
    Feed(4, PointerPhase::Began, rightAt);
    // Pointer 4 is still down on Right, so that press is closed with release and exit before Left
    // hears its own.
    Feed(4, PointerPhase::Began, leftAt);
    EXPECT_EQ(log, (Names{"Right:press", "Right:enter", "Right:release", "Right:exit", "Left:press",
                          "Left:enter"}));
    log.clear();
    system->CancelAll();
    EXPECT_EQ(log, (Names{"Left:release", "Left:exit"}));
    EXPECT_EQ(system->PressedPointerCount(), 0);
}

// Each id keeps its own pressed element, so lifting finger 1 clicks Left while finger 2 stays down
// on Right.
TEST_F(EventDispatch, TwoFingersAreTrackedApart) {
    Feed(1, PointerPhase::Began, leftAt);
    Feed(2, PointerPhase::Began, rightAt);
    Feed(1, PointerPhase::Ended, leftAt);
    Feed(2, PointerPhase::Ended, rightAt);
    EXPECT_EQ(log, (Names{"Left:press", "Left:enter", "Right:press", "Right:enter", "Left:release",
                          "Left:click", "Left:exit", "Right:release", "Right:click", "Right:exit"}));
}

TEST_F(EventDispatch, APassThroughGroupSendsTheTouchToWhatLiesBeneath) {
    // Made last under the same canvas, so it covers both images and takes the touch first.
    Image& cover = uitest::MakeImage("Cover", *left->GetTransform().Parent(), {1080, 1920});
    cover.GetGameObject().AddComponent<Recorder>().log = &log;
    Feed(1, PointerPhase::Began, leftAt);
    Feed(1, PointerPhase::Ended, leftAt);
    EXPECT_EQ(log.front(), "Cover:press");
    log.clear();
    cover.GetGameObject().AddComponent<CanvasGroup>().BlocksRaycasts = false;
    Feed(1, PointerPhase::Began, leftAt);
    Feed(1, PointerPhase::Ended, leftAt);
    EXPECT_EQ(log, (Names{"Left:press", "Left:enter", "Left:release", "Left:click", "Left:exit"}));
}

TEST_F(EventDispatch, TheMouseHoversAndStaysOverAfterItsRelease) {
    Feed(-1, PointerPhase::Hover, leftAt, false);
    Feed(-1, PointerPhase::Hover, leftAt + glm::vec2(10, 0), false);
    Feed(-1, PointerPhase::Began, leftAt, false);
    Feed(-1, PointerPhase::Ended, leftAt, false);
    Feed(-1, PointerPhase::Hover, rightAt, false);
    // Unlike a finger, the mouse is over Left before the press and remains so after the release,
    // so there is one enter, and the exit waits for the move to Right. The second hover, 10
    // further along inside Left, logs nothing.
    EXPECT_EQ(log,
              (Names{"Left:enter", "Left:press", "Left:release", "Left:click", "Left:exit", "Right:enter"}));
}

TEST_F(EventDispatch, HandlersMayDestroyWhatTheyAreTouching) {
    right->GetGameObject().GetComponent<Recorder>()->destroyOnPress = true;
    Feed(1, PointerPhase::Began, rightAt);
    // The pointer is still down but its target is gone; the move and the release must find nobody
    // to tell.
    Feed(1, PointerPhase::Moved, rightAt + glm::vec2(5, 0));
    Feed(1, PointerPhase::Ended, rightAt);
    EXPECT_EQ(log, Names{"Right:press"}); // it died before the enter
    EXPECT_EQ(EventSystem::Topmost(rightAt), nullptr);
}

TEST_F(EventDispatch, InactiveOrDisabledTargetsAndADisabledSystemHearNothing) {
    left->GetGameObject().GetComponent<Recorder>()->SetEnabled(false);
    Feed(1, PointerPhase::Began, leftAt); // hit, but no enabled handler on the way up
    Feed(1, PointerPhase::Ended, leftAt);
    right->GetGameObject().SetActive(false);
    Feed(2, PointerPhase::Began, rightAt);
    Feed(2, PointerPhase::Ended, rightAt);
    EXPECT_TRUE(log.empty());
    right->GetGameObject().SetActive(true);
    system->SetEnabled(false);
    EXPECT_EQ(EventSystem::Current(), nullptr);
    // Right is active again with its recorder enabled, so the silence comes from the disabled
    // system alone.
    Feed(3, PointerPhase::Began, rightAt);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventDispatch, TheInputLayersTouchesReachTheSystemEveryFrame) {
    InputSystem input;
    engine.AddSystem(input);
    {
        ScriptedInput script(input);
        script.Tap(0, rightAt);
        // The drag passes x 540, midway between 240 and 840 and in the gap between the images, so
        // Left logs its exit there before Right is entered.
        script.Drag(1, leftAt, rightAt, 2, 3);
        engine.RunUntil([&] { return script.Idle(); }, 20);
        engine.Run(2);
    }
    EXPECT_EQ(log, (Names{"Right:press", "Right:enter", "Right:release", "Right:click", "Right:exit",
                          "Left:press", "Left:enter", "Left:exit", "Left:drag@540", "Right:enter",
                          "Left:drag@840", "Left:release", "Right:exit"}));
    log.clear();
    // The input still runs and the script still taps, but the event system no longer takes touches
    // from it.
    system->ReadsInput = false;
    ScriptedInput script(input);
    script.Tap(0, rightAt);
    engine.Run(4);
    EXPECT_TRUE(log.empty());
    // `input` is local and dies before the fixture's engine, so it must be taken out or the engine
    // would keep a dangling reference.
    engine.RemoveSystem(input);
}

} // namespace
