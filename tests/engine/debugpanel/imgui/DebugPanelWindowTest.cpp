// The debug panel's window, headless: opening and closing gestures, widgets clicked through the
// scripted input writing through the registry, draw data only while open, and its font.
#include "engine/debugpanel/imgui/DebugPanelWindow.h"

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/core/Screen.h"
#include "engine/debugpanel/DebugPanel.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/time/Time.h"
#include "tests/engine/ScreenSize.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::DebugPanelWindow;
using engine::KeyCode;
namespace MouseButton = engine::MouseButton;

namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;
constexpr int FPS = 60;
// y counts upwards from the bottom edge, so HEIGHT - 30 is near the top. 30 of 1080 is about 2.8 %
// and 30 of 1920 about 1.6 %.
const glm::vec2 CORNER{30.0f, HEIGHT - 30.0f}; // top left, inside 8 % of each side
const glm::vec2 MIDDLE{WIDTH / 2.0f, HEIGHT / 2.0f};

// What the registered options read and write. The tests compare these fields, so a widget has to
// go through its getter and setter to pass. count starts two increments below its maximum of 20.
struct Values {
    int clicks = 0;
    int count = 10;
    bool on = false;
    int mode = 0;
    float speed = 0.5f;
};

// Runs an engine with an input system and the panel, and registers one container whose callbacks
// reach into values. Tests script pointer or key events, let frames deliver them, then look at
// values or at the panel. Widgets are found by id through the rectangles of the last drawn frame,
// so the panel must be open and drawn before Center or Click is used.
class DebugPanelWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is shared by all tests in the process, so options left by an earlier one
        // would appear in this window.
        engine::DebugPanel::Current().Clear();
        engine.AddSystem(input);
        engine.AddSystem(panel);
        // Center and FindItemRect depend on these recorded rectangles.
        panel.SetRecordItemRects(true);

        container = std::make_shared<engine::DebugOptionContainer>();
        container->AddAction("Actions", "Click", [this] { ++values.clicks; });
        container->AddBool(
            "Actions", "On", [this] { return values.on; }, [this](bool v) { values.on = v; });
        auto* count = container->AddInt(
            "Numbers", "Count", [this] { return values.count; }, [this](int v) { values.count = v; });
        count->min = 0;
        count->max = 20;
        count->increment = 5;
        container->AddChoice(
            "Numbers", "Mode", {"Default", "SawMode", "VacuumMode"}, [this] { return values.mode; },
            [this](int v) { values.mode = v; });
        // No increment is set here, unlike Count, so that the default step can be tested.
        container->AddFloat(
            "Numbers", "Speed", [this] { return values.speed; }, [this](float v) { values.speed = v; });
        engine::DebugPanel::Current().AddOptionContainer(container);
    }
    void TearDown() override {
        // Both systems are taken out while they and the engine are still alive; the members are
        // destroyed only after this.
        engine.RemoveSystem(panel);
        engine.RemoveSystem(input);
        // The callbacks capture this fixture, so the registry must let go of them before it is
        // gone.
        engine::DebugPanel::Current().Clear();
        // The time scale is global too. Restoring it here covers a test that ends with another
        // value set.
        engine::Time::SetTimeScale(1.0f);
    }

    void Frames(int n) { engine.Run(n, 1.0 / FPS); }
    // Delivers everything scripted, then one more frame so the last event is seen.
    void Play() {
        // The limit of 1000 frames, over 16 simulated seconds, turns a script that does not drain
        // into a failure instead of a hang. ASSERT leaves only Play, so the calling test goes on.
        ASSERT_TRUE(engine.RunUntil([this] { return script.Idle(); }, 1000, 1.0 / FPS));
        Frames(1);
    }
    void Open() {
        panel.SetOpen(true);
        Frames(2); // the first frame places the window, the second knows what is under the pointer
    }
    // The centre of a widget the last frame drew, in screen pixels.
    glm::vec2 Center(const std::string& id) {
        auto rect = panel.FindItemRect(id);
        EXPECT_TRUE(rect.has_value()) << "no widget '" << id << "' was drawn";
        // Off the screen when the widget is missing: the test has already failed, and a click
        // there cannot hit some other widget.
        return rect ? rect->Center() : glm::vec2(-1.0f);
    }
    void Click(const std::string& id) {
        script.Click(MouseButton::LEFT, Center(id));
        Play();
    }

    // Declaration order counts: the screen size is set up before the engine and window are built,
    // and script needs an input that already exists.
    test::ScreenSize screen{WIDTH, HEIGHT};
    engine::Engine engine;
    engine::InputSystem input;
    engine::ScriptedInput script{input};
    DebugPanelWindow panel;
    Values values;
    std::shared_ptr<engine::DebugOptionContainer> container;
};

// One row of the toggle table. play only queues events; opens is the state expected afterwards,
// starting from a closed panel.
struct Gesture {
    const char* name;
    std::function<void(engine::ScriptedInput&)> play;
    bool opens;
    float timeScale = 1.0f;
};

TEST_F(DebugPanelWindowTest, KeyCornerLongPressAndThreeFingersToggleThePanel) {
    // Hold times are given in frames, so 6 / 5 of a second is 72 frames and 5 / 2 is 150.
    // Multiplying first keeps the integer division exact.
    const int second = FPS;
    const std::vector<Gesture> gestures = {
        {"F1", [](auto& s) { s.KeyPress(KeyCode::F1); }, true},
        {"F1 twice", [](auto& s) { s.KeyPress(KeyCode::F1, 1, 0), s.KeyPress(KeyCode::F1, 1, 4); }, false},
        {"finger held 1.2 s in the corner",
         [=](auto& s) { s.Press(0, CORNER), s.Release(0, CORNER, second * 6 / 5); }, true},
        {"held 2.5 s toggles once",
         [=](auto& s) { s.Press(0, CORNER), s.Release(0, CORNER, second * 5 / 2); }, true},
        {"mouse held 1 s in the corner",
         [=](auto& s) {
             // A hold of exactly 60 frames is enough, while the 30 frames of the short press below
             // are not.
             s.MouseDown(MouseButton::LEFT, CORNER), s.MouseUp(MouseButton::LEFT, CORNER, second);
         },
         true},
        {"held 1.2 s while the game is paused",
         [=](auto& s) { s.Press(0, CORNER), s.Release(0, CORNER, second * 6 / 5); }, true, 0.0f},
        {"short press in the corner", [=](auto& s) { s.Press(0, CORNER), s.Release(0, CORNER, second / 2); },
         false},
        {"long press outside the corner",
         [=](auto& s) {
             // x = 200 is about 18.5 % of the width while y is still in the top band, so this row
             // fails on the horizontal limit alone.
             s.Press(0, {200, HEIGHT - 30.0f}), s.Release(0, {200, HEIGHT - 30.0f}, second * 2);
         },
         false},
        {"long press that slides out of the corner",
         [=](auto& s) {
             // The finger leaves after half a second, before the hold is long enough, and then
             // stays down outside. The total of two seconds must not count.
             s.Press(0, CORNER), s.Move(0, {300, HEIGHT - 300.0f}, second / 2),
                 s.Release(0, {300, HEIGHT - 300.0f}, second * 2);
         },
         false},
        {"three fingers",
         [](auto& s) {
             // The third finger lands one frame after the others: they need not arrive together,
             // only be down together.
             s.Press(0, {300, 300}), s.Press(1, {500, 300}), s.Press(2, {700, 300}, 1);
             s.Release(0, {300, 300}, 3), s.Release(1, {500, 300}, 3), s.Release(2, {700, 300}, 3);
         },
         true},
        {"two fingers",
         [](auto& s) {
             s.Tap(0, {300, 300}), s.Tap(1, {500, 300});
         },
         false},
    };
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        // The rows share one panel, so each has to start closed whatever the last one did.
        panel.SetOpen(false);
        // With a scale of 0 game time stands still, so that row passes only if the hold is timed
        // independently of it.
        engine::Time::SetTimeScale(gesture.timeScale);
        gesture.play(script);
        Play();
        // Read after the whole gesture has played, so a second toggle during the 2.5 s hold would
        // show up as a closed panel.
        EXPECT_EQ(panel.IsOpen(), gesture.opens);
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(DebugPanelWindowTest, APressThatTogglesThePanelNeverReachesItsWidgets) {
    // Three fingers open the panel; the first of them rests where the action button shows up.
    Open();
    // The panel is opened first just to learn where the button is drawn; it reappears at that
    // place when the fingers open it again.
    const glm::vec2 button = Center("Click");
    panel.SetOpen(false);
    script.Press(0, button);
    script.Press(1, {300, 300}, 1);
    script.Press(2, {700, 300}, 2);
    // The third finger landed at frame 2, so by frame 4 the panel is open and this release happens
    // right over the button.
    script.Release(0, button, 4);
    script.Release(1, {300, 300}, 4);
    script.Release(2, {700, 300}, 4);
    Play();
    ASSERT_TRUE(panel.IsOpen());
    EXPECT_EQ(values.clicks, 0);
    Click("Click"); // the next press is the panel's again
    EXPECT_EQ(values.clicks, 1);
}

TEST_F(DebugPanelWindowTest, AClickOrATapOnAnActionButtonInvokesItOnce) {
    Open();
    const glm::vec2 button = Center("Click");
    script.Tap(3, button);
    Play();
    EXPECT_EQ(values.clicks, 1);
    EXPECT_FALSE(panel.WantsInput()) << "a lifted finger hovers nothing";

    script.Press(4, button);
    script.Cancel(4, 2);
    Play();
    EXPECT_EQ(values.clicks, 1) << "a cancelled touch is no click";

    script.MouseDown(MouseButton::LEFT, button);
    // No release is scripted yet, so the checks below see the button while it is held down.
    Frames(2);
    EXPECT_EQ(values.clicks, 1) << "a button acts on release";
    EXPECT_TRUE(panel.WantsInput()) << "the pressed pointer is the panel's";
    script.MouseUp(MouseButton::LEFT, button);
    Play();
    EXPECT_EQ(values.clicks, 2);
    // Unlike a lifted finger, a mouse keeps its position after the button is released.
    EXPECT_TRUE(panel.WantsInput()) << "the mouse still hovers the window";

    script.MouseMove({WIDTH / 2.0f, 40.0f}); // below the window
    Play();
    EXPECT_FALSE(panel.WantsInput());
}

TEST_F(DebugPanelWindowTest, APressBelongsToWhereItLandedUntilItLifts) {
    Open();
    const glm::vec2 button = Center("Click");
    const glm::vec2 outside{WIDTH / 2.0f, 40.0f}; // below the window
    // Each frame's WantsInput for: down, moved across, lifted there.
    const auto owned = [&](glm::vec2 from, glm::vec2 to) {
        std::vector<bool> frames;
        // The last arguments are frame offsets from now, so down, move and lift fall on three
        // successive frames.
        script.Press(0, from);
        script.Move(0, to, 1);
        script.Release(0, to, 2);
        // Frames are run one by one, because WantsInput has to be sampled at each stage and not
        // just at the end.
        for (int i = 0; i < 3; ++i) {
            Frames(1);
            frames.push_back(panel.WantsInput());
        }
        // Drains the script so that the next call starts with no finger down.
        Play();
        return frames;
    };
    EXPECT_EQ(owned(outside, button), (std::vector<bool>{false, false, false})) << "the game's touch";
    EXPECT_EQ(owned(button, outside), (std::vector<bool>{true, true, true})) << "the panel's touch";
    EXPECT_EQ(values.clicks, 0) << "released off the button";
}

TEST_F(DebugPanelWindowTest, ACheckboxFlipsItsBoolThroughTheRegistry) {
    Open();
    Click("On");
    EXPECT_TRUE(values.on);
    Click("On");
    EXPECT_FALSE(values.on);
}

TEST_F(DebugPanelWindowTest, StepButtonsAndTheSliderKeepAnIntOnItsRangeAndIncrement) {
    Open();
    Click("Count/+"); // 10 -> 15
    EXPECT_EQ(values.count, 15);
    Click("Count/+");
    // 15 goes to 20, and the second click would give 25 but is held at 20.
    Click("Count/+"); // stops at the maximum
    EXPECT_EQ(values.count, 20);
    Click("Count/-");
    EXPECT_EQ(values.count, 15);

    const DebugPanelWindow::ItemRect slider = *panel.FindItemRect("Count");
    const float y = slider.Center().y;
    // Starts just inside the left end and stops at 30 % of the width. On a range of 0 to 20 that
    // is about 6, which is no multiple of 5, so the value has to snap. The checks leave the exact
    // result open, as it depends on the slider's inner layout.
    script.Drag(0, {slider.min.x + 4, y}, {slider.min.x + (slider.max.x - slider.min.x) * 0.3f, y}, 10);
    Play();
    EXPECT_EQ(values.count % 5, 0) << values.count << " is off the increment's grid";
    EXPECT_GE(values.count, 0);
    // The value was 15 before the drag, so this also proves that the slider moved it.
    EXPECT_LT(values.count, 15);
    // The drag continues to steer the slider after the finger has left it, and the value stops at
    // the maximum.
    script.Drag(0, {slider.min.x + 4, y}, {slider.max.x + 500, y}, 10); // far past the end
    Play();
    EXPECT_EQ(values.count, 20);
}

TEST_F(DebugPanelWindowTest, AComboWritesTheChosenEntry) {
    Open();
    // The entries have rectangles only once the list is open, so this click must come first.
    // VacuumMode is the third entry, index 2.
    Click("Mode");
    Click("Mode/VacuumMode");
    EXPECT_EQ(values.mode, 2);
}

TEST_F(DebugPanelWindowTest, AFloatStepsByItsDefaultIncrement) {
    Open();
    Click("Speed/+");
    // 0.5 plus a default step of 0.1. The tolerance is there because 0.1 has no exact float form.
    EXPECT_NEAR(values.speed, 0.6f, 1e-5f);
}

TEST_F(DebugPanelWindowTest, AFingerDraggedBesideTheWidgetsScrollsALongList) {
    // Enough rows to make the list taller than the window; otherwise there would be nothing to
    // scroll.
    for (int i = 0; i < 40; ++i) {
        container->AddAction("Actions", "Extra" + std::to_string(i), [] {});
    }
    Open();
    const float headerBefore = Center("Actions").y;
    const DebugPanelWindow::ItemRect button = *panel.FindItemRect("Click");
    // 40 pixels right of the button: still in the window, but on no widget, so the drag is free to
    // scroll.
    const glm::vec2 from{button.max.x + 40.0f, button.Center().y};
    script.Drag(0, from, from + glm::vec2(0.0f, 400.0f), 20); // the finger moves up the screen
    Play();
    // Asks for 300 of the 400 pixels dragged, so the list need not match the finger exactly.
    EXPECT_GT(Center("Actions").y, headerBefore + 300.0f) << "the list follows the finger";
    EXPECT_EQ(values.clicks, 0);
}

TEST_F(DebugPanelWindowTest, OnlyAnOpenPanelProducesDrawCommands) {
    Frames(2);
    EXPECT_EQ(panel.DrawData(), nullptr);
    Open();
    // ASSERT rather than EXPECT, because the next lines dereference the pointer.
    ASSERT_NE(panel.DrawData(), nullptr);
    EXPECT_GT(panel.DrawData()->CmdListsCount, 0);
    EXPECT_GT(panel.DrawData()->TotalVtxCount, 0);
    script.KeyPress(KeyCode::F1);
    Play();
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_EQ(panel.DrawData(), nullptr);
    EXPECT_FALSE(panel.WantsInput());
}

TEST_F(DebugPanelWindowTest, AnActionMayTakeItsOwnContainerOffThePanel) {
    auto page = std::make_shared<engine::DebugOptionContainer>();
    int ran = 0;
    page->AddAction("Utilities", "ClearAll", [&ran] {
        ++ran;
        // This destroys the container, and with it the callback that is running, unless the window
        // holds on to them for the length of the call. It also takes the fixture's container off
        // the panel, hence the empty list below.
        engine::DebugPanel::Current().Clear(); // the registry held the last reference
    });
    engine::DebugPanel::Current().AddOptionContainer(page);
    // Without this the test's own reference would keep the container alive and the case would not
    // be exercised.
    page.reset();
    Open();
    Click("ClearAll");
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(engine::DebugPanel::Current().Containers().empty());
    Frames(2); // the window lists nothing and stays usable
    EXPECT_EQ(panel.FindItemRect("ClearAll"), std::nullopt);
}

TEST(DebugPanelWindowFontTest, TheAtlasHoldsTheLabelsCharactersAndFollowsNewOnes) {
    engine::DebugPanel::Current().Clear();
    test::ScreenSize screen{WIDTH, HEIGHT};
    engine::Engine engine;
    engine::InputSystem input;
    DebugPanelWindow panel;
    engine.AddSystem(input);
    engine.AddSystem(panel);
    // ImGui works on one current context, so the panel's is put in place for the lookup and the
    // previous one restored. The lookup returns null for a character the font lacks instead of its
    // substitute glyph.
    const auto hasGlyph = [&panel](unsigned int c) {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(panel.Context());
        const bool found =
            ImGui::GetIO().Fonts->Fonts[0]->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
        ImGui::SetCurrentContext(previous);
        return found;
    };

    auto page = std::make_shared<engine::DebugOptionContainer>();
    page->AddAction("Utilities", "Collect", [] {})->displayName = "已收集";
    engine::DebugPanel::Current().AddOptionContainer(page);
    EXPECT_EQ(panel.FontAtlas().version, 0u) << "nothing is built before the panel opens";
    panel.SetOpen(true);
    engine.Run(1);
    // With the fallback font the character checks below would say nothing about the labels, so the
    // test stops here.
    ASSERT_FALSE(panel.UsesFallbackFont()) << "the game's face should be installed";
    const auto first = panel.FontAtlas();
    EXPECT_GT(first.width, 0);
    EXPECT_GT(first.height, 0);
    ASSERT_NE(first.rgba, nullptr);
    EXPECT_TRUE(hasGlyph(U'收'));
    // Not in any label yet. Its absence shows that the atlas is filled from the labels in use, and
    // makes the later check meaningful.
    EXPECT_FALSE(hasGlyph(U'树'));

    // Added while the panel is open: one more frame must be enough to rebuild the atlas.
    page->AddAction("Utilities", "Tree", [] {})->displayName = "树";
    engine.Run(1);
    EXPECT_TRUE(hasGlyph(U'树'));
    EXPECT_GT(panel.FontAtlas().version, first.version);
    const auto version = panel.FontAtlas().version;
    engine.Run(3);
    EXPECT_EQ(panel.FontAtlas().version, version) << "no rebuild while nothing changes";

    // Kept from before the density change, to compare with the rebuilt atlas. At 160 the scale is
    // exactly 1.
    const float denseScale = panel.Scale();
    const int denseHeight = panel.FontAtlas().height;
    engine::Screen::Set(WIDTH, HEIGHT, 160.0f); // a screen of a quarter of the density
    engine.Run(1);
    EXPECT_GT(panel.FontAtlas().version, version);
    EXPECT_FLOAT_EQ(panel.Scale(), 1.0f);
    EXPECT_GT(denseScale, 2.0f);
    EXPECT_LT(panel.FontAtlas().height, denseHeight) << "smaller glyphs, a smaller atlas";
    engine.RemoveSystem(panel);
    engine.RemoveSystem(input);
    engine::DebugPanel::Current().Clear();
}

TEST(DebugPanelWindowFontTest, AMissingFontFallsBackToTheBuiltInOneWithAWarning) {
    engine::DebugPanel::Current().Clear();
    std::vector<std::string> warnings;
    // The sink writes to a local vector, so the previous one is kept and put back before the test
    // returns.
    auto previousSink = engine::Log::SetSink([&warnings](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Warning) {
            warnings.emplace_back(message);
        }
    });
    engine::Log::SetEcho(false);
    {
        // The inner scope destroys the window before the log is restored, so warnings from its
        // shutdown would be counted too.
        engine::Engine engine;
        engine::InputSystem input;
        engine::DebugPanelWindowOptions options;
        options.fontPath = "/nonexistent/font.ttc";
        DebugPanelWindow panel(options);
        engine.AddSystem(input);
        engine.AddSystem(panel);
        panel.SetOpen(true);
        // Three frames but a single warning expected below: the missing font must not be reported
        // again on each frame.
        engine.Run(3);
        EXPECT_TRUE(panel.UsesFallbackFont());
        ASSERT_NE(panel.DrawData(), nullptr);
        EXPECT_GT(panel.DrawData()->TotalVtxCount, 0);
        EXPECT_GT(panel.FontAtlas().width, 0);
        engine.RemoveSystem(panel);
        engine.RemoveSystem(input);
    }
    engine::Log::SetEcho(true);
    engine::Log::SetSink(previousSink);
    // Guards the access to warnings[0] on the next line.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("/nonexistent/font.ttc"), std::string::npos) << warnings[0];
}

} // namespace
