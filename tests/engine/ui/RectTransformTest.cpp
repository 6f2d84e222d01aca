/*
 * Checks the UI layout from the canvas down to what gets drawn. A canvas derives a scale from the
 * screen size, and each element's anchors, pivot, position and size become a rectangle in canvas
 * units, then in screen pixels. The expected rectangles are worked out by hand from the canvas
 * size and multiplied by the scale, so one table covers several screens. Later tests build on that
 * placement: scaling and turning about the pivot, offsets, the per-frame pass, nested group alpha
 * and flags, and the slider's fill. An Engine must be alive before any object is created, and a
 * ScreenSize holds its screen only while it is in scope.
 */
#include "UiTestSupport.h"

#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using uitest::Placement;

namespace {

// The checks are EXPECTs, so one run reports all the sides that are off. The tolerance of a
// thousandth of a pixel absorbs float rounding from the scale; `what` names the case, since many
// cases share these lines.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    constexpr float TOLERANCE = 1e-3f;
    EXPECT_NEAR(actual.x, expected.x, TOLERANCE) << what;
    EXPECT_NEAR(actual.y, expected.y, TOLERANCE) << what;
    EXPECT_NEAR(actual.width, expected.width, TOLERANCE) << what;
    EXPECT_NEAR(actual.height, expected.height, TOLERANCE) << what;
}

TEST(CanvasScaler, MatchesWidthHeightOrABlendOfTheTwoOrFitsTheWholeReference) {
    Engine engine;
    struct Case {
        int width, height;
        float match, scale;
        bool expand = false;
    };
    // The reference is 1080 x 1920, giving a width ratio and a height ratio. Match 0 takes the
    // first and match 1 the second; between them the blend is geometric: at 1080 x 2400 the ratios
    // are 1 and 1.25, and match 0.5 gives sqrt(1.25), not 1.125. Expand ignores match and takes
    // the smaller ratio: 1440 x 3200 has 1.333 and 1.667, so 1.333.
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f},
        {1080, 1920, 1.0f, 1.0f},
        {1080, 2400, 0.0f, 1.0f},
        {1080, 2400, 1.0f, 1.25f},
        {1080, 2400, 0.5f, std::sqrt(1.25f)},
        {540, 960, 0.0f, 0.5f},
        {540, 960, 1.0f, 0.5f},
        {1440, 1920, 0.0f, 4.0f / 3.0f},
        {1440, 1920, 7.0f, 1.0f}, // match clamped to 1
        // Expand: the whole reference fits, whichever side is short.
        {1080, 2400, 1.0f, 1.0f, true},
        {1440, 3200, 0.0f, 4.0f / 3.0f, true},
        {1920, 1080, 0.0f, 0.5625f, true},
        {540, 400, 0.0f, 400.0f / 1920.0f, true},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so each case ends by putting the former screen size back
        // before the next one sets its own.
        uitest::ScreenSize screen(c.width, c.height);
        Canvas& canvas = uitest::MakeCanvas("Canvas");
        auto& scaler = canvas.GetGameObject().AddComponent<CanvasScaler>();
        scaler.MatchWidthOrHeight = c.match;
        scaler.Expand = c.expand;
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
        // Canvas units times scale must give the screen width back: at scale 1.25 a 1080-pixel
        // screen is 864 units wide.
        EXPECT_NEAR(canvas.CanvasSize().x * c.scale, static_cast<float>(c.width), 1e-2f);
        // One engine serves all the cases, so the canvas is removed here and now rather than left
        // beside the next one.
        Object::DestroyImmediate(&canvas.GetGameObject());
    }
    // Without a scaler a canvas keeps the reference width across the screen.
    uitest::ScreenSize screen(1080, 2400);
    Canvas& plain = uitest::MakeCanvas("Plain");
    EXPECT_FLOAT_EQ(plain.ScaleFactor(), 1.0f);
    EXPECT_EQ(plain.CanvasSize(), glm::vec2(1080.0f, 2400.0f));
}

// Screen rectangles of anchored elements, on the reference screen, a taller phone (same width:
// the canvas grows taller) and a half-size screen (everything at half the pixels).
TEST(RectTransform, AnchorsPivotsAndOffsetsGiveTheScreenRectangleOnEveryScreen) {
    // The expected rectangle is a function of the canvas size, because the same placement lands
    // elsewhere when the canvas grows taller.
    struct Case {
        const char* name;
        Placement placement;
        // the expected rectangle in canvas units, given the canvas size C
        Rect (*expected)(glm::vec2 C);
    };
    const Case cases[] = {
        {"centred",
         {.size = {100, 50}},
         [](glm::vec2 C) {
             // The anchor is the canvas centre and the pivot the element's centre, so half the
             // size comes off each way: on 1080 x 1920 the corner is at (490, 935).
             return Rect{C.x / 2 - 50, C.y / 2 - 25, 100, 50};
         }},
        {"top-right corner",
         {.anchorMin = {1, 1},
          .anchorMax = {1, 1},
          .pivot = {1, 1},
          .position = {-10, -20},
          .size = {200, 100}},
         [](glm::vec2 C) {
             // The pivot is the element's own top-right corner, placed 10 left of and 20 below the
             // canvas corner. The far side is a further 200 and 100 away, hence 210 and 120.
             return Rect{C.x - 210, C.y - 120, 200, 100};
         }},
        {"stretched with margins",
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-40, -60}},
         [](glm::vec2 C) {
             // With the anchors apart, the size is added to the span between them, so -40 means 40
             // narrower than the canvas. The centred pivot splits that evenly: 20 left and right,
             // 30 below and above.
             return Rect{20, 30, C.x - 40, C.y - 60};
         }},
        {"bottom bar",
         {.anchorMin = {0, 0},
          .anchorMax = {1, 0},
          .pivot = {0.5f, 0},
          .position = {0, 50},
          .size = {-100, 200}},
         [](glm::vec2 C) {
             // The axes differ: across, the anchors span the canvas and -100 leaves 50 on each
             // side; upwards they coincide, so 200 is the plain height, starting 50 above the
             // bottom edge.
             return Rect{50, 50, C.x - 100, 200};
         }},
        {"lower-left pivot at a quarter",
         {.anchorMin = {0.25f, 0.75f},
          .anchorMax = {0.25f, 0.75f},
          .pivot = {0, 0},
          .position = {10, 10},
          .size = {80, 40}},
         [](glm::vec2 C) {
             // Only the anchor scales with the canvas; the offset of 10 does not. On 1080 x 1920
             // the corner is at (280, 1450), on 1080 x 2400 at (280, 1810).
             return Rect{0.25f * C.x + 10, 0.75f * C.y + 10, 80, 40};
         }},
    };
    const glm::ivec2 screens[] = {{1080, 1920}, {1080, 2400}, {540, 960}};
    for (const glm::ivec2 s : screens) {
        // The screen is set before the engine and canvas exist and, being declared first, is put
        // back only after the engine is gone.
        uitest::ScreenSize screen(s.x, s.y);
        Engine engine;
        Canvas& canvas = uitest::MakeCanvas("Canvas");
        const float scale = canvas.ScaleFactor();
        const glm::vec2 C = canvas.CanvasSize();
        for (const Case& c : cases) {
            RectTransform& rect = uitest::MakeElement(c.name, canvas.GetTransform(), c.placement);
            const Rect u = c.expected(C);
            const std::string what =
                std::string(c.name) + " on " + std::to_string(s.x) + "x" + std::to_string(s.y);
            // Canvas units become pixels through one factor. At 540 x 960 the scale is 0.5, so the
            // centred case goes from {490, 935, 100, 50} to {245, 467.5, 50, 25}.
            ExpectRect(rect.ScreenRect(), {u.x * scale, u.y * scale, u.width * scale, u.height * scale},
                       what);
            // The local rectangle is measured from the pivot and stays in canvas units, so it is
            // not multiplied by the scale: the top-right case gives {-200, -100, 200, 100} on
            // every screen.
            ExpectRect(rect.LocalRect(),
                       {-c.placement.pivot.x * u.width, -c.placement.pivot.y * u.height, u.width, u.height},
                       what);
            // The Transform carries the pivot's screen position, for code that reads positions.
            const glm::vec2 pivot = glm::vec2(u.x, u.y) + c.placement.pivot * glm::vec2(u.width, u.height);
            // For the top-right case on 1080 x 1920 the rectangle starts at (870, 1800) and the
            // pivot is its far corner, (1070, 1900).
            EXPECT_NEAR(rect.GetTransform().Position().x, pivot.x * scale, 1e-3f) << what;
            EXPECT_NEAR(rect.GetTransform().Position().y, pivot.y * scale, 1e-3f) << what;
        }
        // A child inside the top-right element, anchored at its lower-left corner.
        RectTransform& parent = uitest::MakeElement("parent", canvas.GetTransform(), cases[1].placement);
        // The child's anchors refer to the parent's rectangle, not to the canvas or the parent's
        // pivot: with the parent at (870, 1800) the child starts at (875, 1805).
        RectTransform& child = uitest::MakeElement("child", parent.GetTransform(),
                                                   {.anchorMin = {0, 0},
                                                    .anchorMax = {0, 0},
                                                    .pivot = {0, 0},
                                                    .position = {5, 5},
                                                    .size = {20, 20}});
        const Rect p = cases[1].expected(C);
        ExpectRect(child.ScreenRect(), {(p.x + 5) * scale, (p.y + 5) * scale, 20 * scale, 20 * scale},
                   "child");
    }
}

TEST(RectTransform, ScaleAndZRotationOfTheTransformApplyAboutThePivot) {
    Engine engine;
    Canvas& canvas = uitest::MakeCanvas("Canvas");
    RectTransform& rect = uitest::MakeElement("Bar", canvas.GetTransform(),
                                              {.pivot = {0, 0}, .position = {100, 0}, .size = {200, 100}});
    // The anchor is the centre of the 1080 x 1920 canvas, 540 by 960, and the position moves the
    // pivot 100 to the right.
    const glm::vec2 pivot(540 + 100, 960);

    rect.GetTransform().SetLocalScale({2, 0.5f, 1});
    // The pivot is the lower-left corner, so that corner stays and only the far sides move: 200 x
    // 2 and 100 x 0.5.
    ExpectRect(rect.ScreenRect(), {pivot.x, pivot.y, 400, 50}, "scaled");

    rect.GetTransform().SetLocalScale({1, 1, 1});
    rect.GetTransform().SetLocalEulerAngles({0, 0, 90});
    // For a turned element this is the upright box around it, so a quarter turn swaps width and
    // height.
    const Rect turned = rect.ScreenRect();
    EXPECT_NEAR(turned.width, 100, 1e-3f);
    EXPECT_NEAR(turned.height, 200, 1e-3f);
    // A quarter turn about the pivot keeps the pivot as a corner of the turned rectangle.
    const bool pivotIsCorner =
        (std::abs(turned.x - pivot.x) < 1e-3f || std::abs(turned.x + turned.width - pivot.x) < 1e-3f) &&
        (std::abs(turned.y - pivot.y) < 1e-3f || std::abs(turned.y + turned.height - pivot.y) < 1e-3f);
    EXPECT_TRUE(pivotIsCorner);
    // Hit tests follow the turned shape, not the unturned one.
    EXPECT_TRUE(rect.ContainsScreenPoint(turned.Center()));
    // This point, (790, 970), is inside the unturned rectangle, 640 to 840 across, but the turned
    // one reaches at most 100 sideways from the pivot.
    EXPECT_FALSE(rect.ContainsScreenPoint(pivot + glm::vec2(150, 10)));

    rect.GetTransform().SetLocalEulerAngles({0, 0, 0});
    rect.GetTransform().SetLocalScale({0, 0, 1}); // popped out: takes no point, maps none
    EXPECT_FALSE(rect.ContainsScreenPoint(pivot));
    // A zero scale flattens both axes, so there is no inverse to map a screen point back with; the
    // empty optional says so.
    EXPECT_FALSE(rect.ScreenToLocalPoint(pivot).has_value());
}

TEST(RectTransform, OffsetsAndStretchAreAnotherViewOfTheSameValues) {
    Engine engine;
    Canvas& canvas = uitest::MakeCanvas("Canvas");
    // The pivot is off centre on both axes, so a conversion between offsets and position that
    // assumed a half would show up here.
    RectTransform& rect = uitest::MakeElement("Panel", canvas.GetTransform(), {.pivot = {0.25f, 0.75f}});
    rect.Stretch();
    rect.SetOffsetMin({10, 20});
    rect.SetOffsetMax({-30, -40});
    // Both offsets are read after both were set: moving the upper corner must leave the lower one
    // where it was.
    EXPECT_EQ(rect.OffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rect.OffsetMax(), glm::vec2(-30, -40));
    // The margins are 10 and 30 across, 20 and 40 upwards, leaving 1040 x 1860 of the canvas.
    ExpectRect(rect.ScreenRect(), {10, 20, 1080 - 40, 1920 - 60}, "offsets");
    // Moving the screen re-lays the canvas at the next query.
    uitest::ScreenSize screen(540, 960);
    ExpectRect(rect.ScreenRect(), {5, 10, 540 - 20, 960 - 30}, "half screen");
}

TEST(RectTransform, TheFramePassPlacesTransformsAndObjectsWithoutARectStretch) {
    Engine engine;
    // A canvas made on a plain object (no RectTransform), as overlays are, with a plain object
    // between it and an element: the plain object stretches over the canvas.
    GameObject& root = GameObject::Create("Overlay");
    // The canvas goes on a bare object, unlike MakeCanvas, which starts from CreateUIObject.
    root.AddComponent<Canvas>();
    GameObject& holder = GameObject::Create("Holder", &root.GetTransform());
    RectTransform& corner = uitest::MakeElement(
        "Corner", holder.GetTransform(),
        {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {7, 9}, .size = {10, 10}});
    engine.Tick(1.0 / 60);
    // The corner sits at its own offset from the canvas origin only if the holder covers the whole
    // canvas; positions are read from the Transform, which the tick has to have written.
    EXPECT_EQ(glm::vec2(corner.GetTransform().Position()), glm::vec2(7, 9));
    // The canvas object itself is placed at the middle of the 1080 x 1920 screen.
    EXPECT_EQ(glm::vec2(root.GetTransform().Position()), glm::vec2(540, 960));
    corner.AnchoredPosition = {70, 90};
    engine.Tick(1.0 / 60); // the canvas's late update moves it, with no query in between
    EXPECT_EQ(glm::vec2(corner.GetTransform().Position()), glm::vec2(70, 90));
}

TEST(CanvasGroup, NestedGroupsMultiplyAlphaAndCombineTheirFlags) {
    Engine engine;
    Canvas& canvas = uitest::MakeCanvas("Canvas");
    auto& outer = canvas.GetGameObject().AddComponent<CanvasGroup>();
    outer.Alpha = 0.5f;
    RectTransform& panel = uitest::MakeElement("Panel", canvas.GetTransform(), {});
    auto& inner = panel.GetGameObject().AddComponent<CanvasGroup>();
    inner.Alpha = 0.5f;
    // Only the inner group stops blocking; the outer one keeps its default, so one refusal on the
    // way up must be enough.
    inner.BlocksRaycasts = false;
    Image& image = uitest::MakeImage("Image", panel.GetTransform(), {10, 10});
    image.Color = {1, 1, 1, 0.8f};

    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(image.GetGameObject()), 0.25f);
    // The image's own alpha joins in last: 0.8 x 0.5 x 0.5 = 0.2.
    EXPECT_FLOAT_EQ(image.EffectiveColor().a, 0.2f);
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(image.GetGameObject()));
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsOn(image.GetGameObject()));

    outer.Interactable = false;
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(image.GetGameObject()));
    inner.IgnoreParentGroups = true; // the outer group no longer counts below the inner one
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(image.GetGameObject()));
    // This 0.5 is the inner group's alone; with the outer one counted it would be 0.25.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(image.GetGameObject()), 0.5f);
    inner.SetEnabled(false); // a disabled group counts for nothing
    // Disabling the inner group also drops its IgnoreParentGroups, so the outer group counts
    // again. The alpha is still 0.5 but now comes from the outer one, and the two flags below tell
    // the cases apart.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(image.GetGameObject()), 0.5f);
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsOn(image.GetGameObject()));
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(image.GetGameObject()));

    // The draw list carries the same alpha.
    std::vector<GraphicEntry> entries;
    Canvas::CollectGraphics(entries);
    ASSERT_EQ(entries.size(), 1u);
    // The entry holds the alpha of the groups only; the image's 0.8 is not multiplied in.
    EXPECT_FLOAT_EQ(entries[0].alpha, 0.5f);
}

TEST(Slider, TheValueStaysInZeroToOneAndDrivesTheFill) {
    Engine engine;
    Canvas& canvas = uitest::MakeCanvas("Canvas");
    RectTransform& track = uitest::MakeElement("Track", canvas.GetTransform(), {.size = {400, 40}});
    auto& slider = track.GetGameObject().AddComponent<Slider>();
    RectTransform& fill = uitest::MakeElement("Fill", track.GetTransform(), {});
    fill.Stretch();
    slider.FillRect = &fill;
    // Declared before the connection whose callback writes to it, so it outlives that connection.
    std::vector<float> changes;
    auto connection = slider.OnValueChanged.Subscribe([&](float v) { changes.push_back(v); });

    slider.SetValue(0.25f);
    // The track is centred and covers 340 to 740 across, 940 to 980 upwards; a quarter of its 400
    // is 100, from the left.
    ExpectRect(fill.ScreenRect(), {340, 940, 100, 40}, "a quarter");
    slider.SetValue(0.25f); // no change, no event
    slider.SetValue(1.5f);
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    // A NaN fails ordinary range comparisons, so it needs its own outcome: it becomes 0.
    slider.SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
    slider.SetValueWithoutNotify(0.5f);
    // Events carry the clamped value, 1 rather than 1.5. The repeated 0.25 and the silent 0.5 are
    // absent.
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.0f, 0.0f}));

    struct Case {
        SliderDirection direction;
        Rect expected;
    };
    // The value is still 0.5 from the silent set, so half the track is filled: right to left
    // starts at 540, top to bottom at 960.
    const Case cases[] = {{SliderDirection::LeftToRight, {340, 940, 200, 40}},
                          {SliderDirection::RightToLeft, {540, 940, 200, 40}},
                          {SliderDirection::BottomToTop, {340, 940, 400, 20}},
                          {SliderDirection::TopToBottom, {340, 960, 400, 20}}};
    for (const Case& c : cases) {
        slider.Direction = c.direction;
        // The direction is a plain assignment, so the fill is asked to follow it before it is
        // measured.
        slider.UpdateFill();
        ExpectRect(fill.ScreenRect(), c.expected,
                   "direction " + std::to_string(static_cast<int>(c.direction)));
    }
}

} // namespace
