/*
 * Draws small UI scenes offscreen and checks the pixels read back: rectangles, sprites, fades,
 * draw order, text, a slider and a hole mask. UiRender gives each test a canvas of sort order 0
 * and helpers that hang elements below it. SpriteRender adds a painted texture, makes a sheet over
 * it the current one and puts the previous sheet back afterwards. A test builds its elements,
 * calls Frame() and uses ScreenRect() or a label's layout to find the pixels to sample, so a
 * property changed later shows only in a further Frame().
 */
#include "OffscreenScene.h"

#include "engine/render/ImageEffects.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/Texture.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;
using namespace engine::gles3;

namespace {

// The UI over an empty 3D view (the camera sees only the background).
class UiRender : public gltest::OffscreenScene {
protected:
    void SetUp() override {
        OffscreenScene::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so ask here before
        // building on a scene that may be half made.
        if (HasFatalFailure()) {
            return;
        }
        canvas = &MakeCanvas("Canvas", 0);
    }
    static Canvas& MakeCanvas(const char* name, int sortOrder) {
        auto& c = CreateUIObject(name).AddComponent<Canvas>();
        c.SortOrder = sortOrder;
        return c;
    }
    // An element of `size` canvas units centred `offset` from its parent's centre.
    static RectTransform& Element(const char* name, Transform& parent, glm::vec2 size,
                                  glm::vec2 offset = {}) {
        auto* rect = CreateUIObject(name, &parent).GetComponent<RectTransform>();
        rect->SizeDelta = size;
        rect->AnchoredPosition = offset;
        return *rect;
    }
    static Image& MakeImage(Transform& parent, glm::vec2 size, glm::vec4 color, glm::vec2 offset = {}) {
        auto& image = Element("Image", parent, size, offset).GetGameObject().AddComponent<Image>();
        image.Color = color;
        return image;
    }
    // Pixels of `image` inside `r` (screen pixels, y up) that are not the background.
    int InkInside(const PixelImage& image, const Rect& r) const {
        int count = 0;
        // Bounds are cut to whole pixels and clamped to the screen, the upper ones exclusive: x =
        // 10.6 with width 20 counts columns 10 to 29. A rectangle wholly off the screen counts 0.
        for (int y = std::max(0, static_cast<int>(r.y));
             y < std::min(HEIGHT, static_cast<int>(r.y + r.height)); ++y) {
            for (int x = std::max(0, static_cast<int>(r.x));
                 x < std::min(WIDTH, static_cast<int>(r.x + r.width)); ++x) {
                count += IsBackground(image.AtScreen(x, y)) ? 0 : 1;
            }
        }
        return count;
    }
    int InkTotal(const PixelImage& image) const { return InkInside(image, {0, 0, WIDTH, HEIGHT}); }

    Canvas* canvas = nullptr;
};

TEST_F(UiRender, AnImageCoversExactlyItsScreenRectangle) {
    Image& image = MakeImage(canvas->GetTransform(), {400, 200}, {0, 0, 1, 1}, {-100, 300});
    const PixelImage frame = Frame();
    const Rect r = image.GetComponent<RectTransform>()->ScreenRect();
    // Keeps the 2-pixel insets below well inside the image: at a canvas scale of 0.25 its 400 x
    // 200 units come to 100 x 50 pixels.
    ASSERT_GT(r.width, 20.0f);
    const glm::vec2 inside[] = {r.Center(), r.Min() + 2.0f, r.Max() - 2.0f, {r.x + 2, r.y + r.height - 2}};
    for (glm::vec2 p : inside) {
        EXPECT_TRUE(Near(frame.AtScreen(int(p.x), int(p.y)), {0, 0, 1})) << p.x << "," << p.y;
    }
    const glm::vec2 outside[] = {
        r.Min() - 2.0f, r.Max() + 2.0f, {r.Center().x, r.y - 2}, {r.x + r.width + 2, r.Center().y}};
    for (glm::vec2 p : outside) {
        EXPECT_TRUE(IsBackground(frame.AtScreen(int(p.x), int(p.y)))) << p.x << "," << p.y;
    }
    // The points above are only samples; equal counts show that no pixel elsewhere on the screen
    // differs from the background.
    EXPECT_EQ(InkTotal(frame), InkInside(frame, r));
}

TEST_F(UiRender, AnImageWithASpriteIsARoundedRectangle) {
    Image& image = MakeImage(canvas->GetTransform(), {400, 400}, {1, 0, 0, 1});
    image.Sprite = "Panel";
    const PixelImage frame = Frame();
    const Rect r = image.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(IsBackground(frame.AtScreen(int(r.x + 1), int(r.y + 1)))) << "the corner is cut";
    EXPECT_TRUE(Near(frame.AtScreen(int(r.Center().x), int(r.y + 1)), {1, 0, 0}, 10)) << "the edge is not";
    // Without a sprite name the image is a plain rectangle, so the same corner pixel must now be
    // filled. Its size has not changed, so r still holds.
    image.Sprite.clear();
    EXPECT_TRUE(Near(Frame().AtScreen(int(r.x + 1), int(r.y + 1)), {1, 0, 0}));
}

TEST_F(UiRender, AHoleMaskCoversTheScreenButARoundHoleOfItsDeclaredRadius) {
    const int open = ShaderProperty::ToId("_Open");
    const int openMax = ShaderProperty::ToId("_OpenMax");
    // Ties the shader's name to the two property ids; an image whose material uses that shader is
    // then drawn as a mask, until Clear() below drops the declaration.
    ImageEffects::DeclareHoleMask("UI/Iris", {open, openMax});
    Image& image = MakeImage(canvas->GetTransform(), {100, 100}, {0, 0, 0, 1});
    image.SetMaterial(Material::Create("Iris", "UI/Iris"));
    const glm::vec2 centre = image.GetComponent<RectTransform>()->ScreenRect().Center();
    const float diagonal = std::hypot(float(WIDTH), float(HEIGHT));
    // The hole's radius comes to open x openMax / 2: with open at 0.5 and openMax the screen
    // diagonal, that is 0.25 of the diagonal, the value of hole below.
    image.GetMaterial()->SetFloat(openMax, diagonal);
    auto covered = [&](const PixelImage& frame, glm::vec2 p) {
        return Near(frame.AtScreen(int(p.x), int(p.y)), {0, 0, 0});
    };

    image.GetMaterial()->SetFloat(open, 0.5f); // a hole a quarter of the diagonal wide round the centre
    const float hole = 0.25f * diagonal;
    PixelImage frame = Frame();
    EXPECT_FALSE(covered(frame, centre));
    // The radius is probed 3 pixels inside it sideways and 3 pixels outside it upwards, so a hole
    // squeezed in width or stretched in height by more than that fails.
    EXPECT_FALSE(covered(frame, centre + glm::vec2(hole - 3.0f, 0.0f)));
    EXPECT_TRUE(covered(frame, centre + glm::vec2(0.0f, hole + 3.0f))) << "outside the hole, past the image";
    EXPECT_TRUE(covered(frame, {2.0f, 2.0f})) << "the far corner";

    image.GetMaterial()->SetFloat(open, 0.0f);
    // Ink is whatever differs from the background, so a full count means the black reached every
    // pixel, far past the 100 x 100 unit image.
    EXPECT_EQ(InkTotal(Frame()), WIDTH * HEIGHT) << "closed: the whole screen";

    ImageEffects::Clear(); // a shader that declares no mask: the plain image
    frame = Frame();
    EXPECT_TRUE(covered(frame, centre));
    EXPECT_TRUE(IsBackground(frame.AtScreen(2, 2)));
}

TEST_F(UiRender, CanvasGroupAlphaFadesAndHidesItsSubtree) {
    auto& panel = Element("Panel", canvas->GetTransform(), {600, 600});
    auto& group = panel.GetGameObject().AddComponent<CanvasGroup>();
    MakeImage(panel.GetTransform(), {400, 400}, {1, 1, 1, 1});
    const glm::vec3 sky = glm::vec3(renderer->ClearColor);
    struct Case {
        float alpha;
        glm::vec3 expected;
    };
    // At alpha 0.5 half the white mixes with half the clear colour: a clear channel of 0.4 gives
    // 0.5 + 0.2 = 0.7.
    for (const Case& c :
         {Case{1.0f, glm::vec3(1)}, Case{0.5f, 0.5f * glm::vec3(1) + 0.5f * sky}, Case{0.0f, sky}}) {
        group.Alpha = c.alpha;
        const PixelImage frame = Frame();
        EXPECT_TRUE(Near(frame.AtScreen(WIDTH / 2, HEIGHT / 2), c.expected)) << "alpha " << c.alpha;
        if (c.alpha == 0.0f) {
            EXPECT_EQ(InkTotal(frame), 0);
            // The pixels alone cannot tell quads drawn fully transparent from quads left out; the
            // count shows that a faded-out subtree submits none.
            EXPECT_EQ(renderer->LastFrame().uiQuads, 0);
        }
    }
}

TEST_F(UiRender, HigherSortOrdersAndLaterSiblingsDrawOnTop) {
    Canvas& front = MakeCanvas("Front", 5); // made first, drawn last
    MakeImage(front.GetTransform(), {200, 200}, {1, 0, 0, 1});
    MakeImage(canvas->GetTransform(), {400, 400}, {0, 1, 0, 1});
    MakeImage(canvas->GetTransform(), {300, 300}, {0, 0, 1, 1});
    const PixelImage frame = Frame();
    const int cx = WIDTH / 2;
    const int cy = HEIGHT / 2;
    // Red, blue and green reach 25, 37.5 and 50 pixels from the centre. The centre lies under all
    // three, +30 is past red only, and +45 is past red and blue.
    EXPECT_TRUE(Near(frame.AtScreen(cx, cy), {1, 0, 0}));
    EXPECT_TRUE(Near(frame.AtScreen(cx + 30, cy), {0, 0, 1})); // 300 units = 75 px wide
    EXPECT_TRUE(Near(frame.AtScreen(cx + 45, cy), {0, 1, 0}));
    EXPECT_EQ(renderer->LastFrame().drawCalls, 1) << "one batch for the whole UI";
}

TEST_F(UiRender, ALabelInksInsideItsRectangleInItsColours) {
    auto& rect = Element("Title", canvas->GetTransform(), {900, 200});
    auto& label = rect.GetGameObject().AddComponent<Label>();
    label.FontSize = 120;
    label.Color = {0, 0, 0, 1};
    label.SetText("<color=#FF0000>Harvest</color> 已收集");
    const PixelImage frame = Frame();
    const Rect r = rect.ScreenRect();
    const int ink = InkInside(frame, r);
    EXPECT_GT(ink, 300) << "the text shows";
    // 900 x 200 units are 225 x 50 pixels, 11250 in all, so the limit is 6750.
    EXPECT_LT(ink, static_cast<int>(r.width * r.height * 0.6f)) << "glyphs, not a filled box";
    EXPECT_EQ(InkTotal(frame), ink) << "nothing outside the rectangle";

    // Red ink only left of the space before the Chinese word (the tagged word), dark ink after it.
    float split = 0.0f;
    for (const TextGlyph& g : label.Layout().glyphs) {
        // The text has a single space. The line's origin, the glyph's position and half its
        // advance give the middle of that space in local units, and the matrix turns it into the
        // screen x that parts the two words.
        if (g.codepoint == U' ') {
            const glm::vec2 local =
                label.LineOrigin(rect.LocalRect(), g.line) + g.position + glm::vec2(g.advance * 0.5f, 0);
            split = (rect.GetTransform().LocalToWorldMatrix() * glm::vec4(local, 0, 1)).x;
        }
    }
    // If no space was laid out, split is still 0 and the loop below would count every pixel as
    // right of it.
    ASSERT_GT(split, r.x);
    int redLeft = 0, redRight = 0, darkRight = 0;
    for (int y = int(r.y); y < int(r.y + r.height); ++y) {
        for (int x = int(r.x); x < int(r.x + r.width); ++x) {
            const glm::u8vec4 p = frame.AtScreen(x, y);
            // The tight thresholds for red and dark drop glyph edge pixels that are strongly mixed
            // with the background and belong to neither count.
            const bool red = p.r > 180 && p.g < 60 && p.b < 60;
            const bool dark = p.r < 40 && p.g < 40 && p.b < 40;
            const bool left = x < split;
            redLeft += red && left;
            redRight += red && !left;
            darkRight += dark && !left;
        }
    }
    EXPECT_GT(redLeft, 50);
    EXPECT_EQ(redRight, 0);
    EXPECT_GT(darkRight, 50);

    label.SetText("");
    EXPECT_EQ(InkTotal(Frame()), 0);
}

TEST_F(UiRender, TextThatOverflowsTheGlyphAtlasStillDrawsEveryCharacter) {
    // Large distinct characters fill the atlas more than once within one frame.
    context->SetSize(1080, 1920);
    auto& rect = Element("Wall", canvas->GetTransform(), {1080, 1920});
    auto& label = rect.GetGameObject().AddComponent<Label>();
    label.FontSize = 150;
    label.Color = {0, 0, 0, 1};
    std::string text;
    // c runs on from line to line, so 11 lines of 7 give 77 different characters and no glyph
    // already in the atlas can be used again.
    char32_t c = 0x4E2D;
    for (int line = 0; line < 11; ++line) {
        for (int i = 0; i < 7; ++i, ++c) {
            // The three-byte UTF-8 form, which serves U+0800 to U+FFFF: U+4E2D becomes E4 B8 AD.
            // The last character, U+4E79, is still in that range. The closing 0 ends the string
            // for the append.
            const char utf8[] = {static_cast<char>(0xE0 | (c >> 12)),
                                 static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                                 static_cast<char>(0x80 | (c & 0x3F)), 0};
            text += utf8;
        }
        text += '\n';
    }
    label.SetText(text);
    const PixelImage frame = Frame();
    // The glyph boxes below are sampled in pixels of the resized target, so a frame of another
    // size must stop the test here.
    ASSERT_EQ(frame.width, 1080);
    EXPECT_GE(renderer->LastFrame().drawCalls, 2) << "the atlas filled up and was started afresh";
    const glm::mat4& toScreen = rect.GetTransform().LocalToWorldMatrix();
    int blank = 0;
    for (const TextGlyph& g : label.Layout().glyphs) {
        const glm::vec2 pen = label.LineOrigin(rect.LocalRect(), g.line) + g.position;
        // The box is one advance wide and runs from 0.2 of the glyph's size below the pen to 0.8
        // above it: for a size of 150, 30 down and 120 up.
        const glm::vec2 lo = glm::vec2(toScreen * glm::vec4(pen + glm::vec2(0, -0.2f * g.size), 0, 1));
        const glm::vec2 hi = glm::vec2(toScreen * glm::vec4(pen + glm::vec2(g.advance, 0.8f * g.size), 0, 1));
        int ink = 0;
        for (int y = int(lo.y); y < int(hi.y); y += 2) {
            for (int x = int(lo.x); x < int(hi.x); x += 2) {
                const glm::u8vec4 p = frame.AtScreen(x, y);
                ink += p.r < 60 && p.g < 60 && p.b < 60;
            }
        }
        // Stepping by 2 both ways reads about a quarter of the box. Fewer than 20 dark samples
        // count the character as missing, as it would be if its place in the atlas were reused
        // before it was drawn.
        blank += ink < 20;
    }
    EXPECT_EQ(blank, 0) << "of " << label.Layout().glyphs.size() << " characters";
}

TEST_F(UiRender, ASliderShowsItsValueThroughItsFill) {
    auto& bar = Element("Bar", canvas->GetTransform(), {800, 100});
    auto& slider = bar.GetGameObject().AddComponent<Slider>();
    auto& fill = MakeImage(bar.GetTransform(), {0, 0}, {1, 1, 0, 1});
    auto* fillRect = fill.GetComponent<RectTransform>();
    // The image is made with no size of its own: Stretch() ties it to the bar, and the slider
    // moves its edge once FillRect points at it.
    fillRect->Stretch();
    slider.FillRect = fillRect;
    const Rect r = bar.ScreenRect();
    for (float value : {0.25f, 0.75f}) {
        slider.SetValue(value);
        const PixelImage frame = Frame();
        const int y = int(r.Center().y);
        // The bar's 800 units are 200 pixels, so 0.25 puts the fill's edge 50 pixels in, with
        // samples at 47 and 53; 0.75 gives 147 and 153.
        EXPECT_TRUE(Near(frame.AtScreen(int(r.x + r.width * value - 3), y), {1, 1, 0})) << value;
        EXPECT_TRUE(IsBackground(frame.AtScreen(int(r.x + r.width * value + 3), y))) << value;
    }
}

// Images drawing sprites of a small sheet painted here: a white square, a green one, and a
// 16 x 16 frame with red corners, green edges and a blue middle (a border of 4 texels).
class SpriteRender : public UiRender {
protected:
    void SetUp() override {
        UiRender::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The sheet carries the name its texture is registered under below, and both are 64 x 64,
        // so the sprite rectangles count in the texture's own texels.
        auto sheet = std::make_shared<SpriteSheet>("test sprites", glm::ivec2(64, 64));
        sheet->Add({"white", {0, 0, 16, 16}, {}});
        sheet->Add({"green", {20, 0, 16, 16}, {}});
        sheet->Add({"frame", {40, 0, 16, 16}, glm::vec4(4.0f)});
        // The same texels as "green"; the last flag marks them as painted in their own colours, so
        // a label does not tint them.
        sheet->Add({"green own", {20, 0, 16, 16}, {}, true});
        // An icon's place in this list is the number its tag gives in a label's text: 0 is
        // "white", 1 is "green own".
        sheet->SetInlineIcons({"white", "green own"});
        auto texture = Texture::Create("test sprites", {64, 64});
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                texture->At(x, y) = {255, 255, 255, 255};
                texture->At(20 + x, y) = {0, 255, 0, 255};
                // The outer 4 texels match the border declared for "frame". The pattern is
                // symmetric both ways, so it looks the same whichever end row 0 is.
                const bool edgeX = x < 4 || x >= 12;
                const bool edgeY = y < 4 || y >= 12;
                texture->At(40 + x, y) = edgeX && edgeY   ? glm::u8vec4(255, 0, 0, 255)
                                         : edgeX || edgeY ? glm::u8vec4(0, 255, 0, 255)
                                                          : glm::u8vec4(0, 0, 255, 255);
            }
        }
        Textures::Register(texture);
        // The current sheet is shared state outside the fixture; it is kept here for TearDown to
        // put back.
        previous = SpriteSheet::Current();
        SpriteSheet::SetCurrent(sheet);
    }
    void TearDown() override {
        // The sheet is replaced before its texture is removed, so the current sheet does not name
        // a texture that is already gone.
        SpriteSheet::SetCurrent(previous);
        Textures::Remove("test sprites");
        UiRender::TearDown();
    }
    std::shared_ptr<const SpriteSheet> previous;
};

TEST_F(SpriteRender, ASpriteDrawsTintedByItsImagesColour) {
    Image& white = MakeImage(canvas->GetTransform(), {200, 200}, {1, 0, 0, 1}, {-150, 0});
    white.Sprite = "white";
    Image& green = MakeImage(canvas->GetTransform(), {200, 200}, {1, 1, 1, 1}, {150, 0});
    green.Sprite = "green";
    const PixelImage frame = Frame();
    const glm::vec2 a = white.GetComponent<RectTransform>()->ScreenRect().Center();
    const glm::vec2 b = green.GetComponent<RectTransform>()->ScreenRect().Center();
    EXPECT_TRUE(Near(frame.AtScreen(int(a.x), int(a.y)), {1, 0, 0})) << "white tinted red";
    EXPECT_TRUE(Near(frame.AtScreen(int(b.x), int(b.y)), {0, 1, 0})) << "green under a white tint";
    // The tint multiplies the texel: green 1.0 x 0.5 gives 0.5, about 128 of 255.
    green.Color = {0.5f, 0.5f, 0.5f, 1.0f};
    const glm::u8vec4 darker = Frame().AtScreen(int(b.x), int(b.y));
    EXPECT_TRUE(Near(darker, {0, 0.5f, 0}, 8)) << int(darker.g);
    EXPECT_EQ(renderer->LastFrame().drawCalls, 1) << "sprites join the one batch";
}

TEST_F(SpriteRender, InlineIconsTakeTheTextsColourUnlessPaintedInTheirOwn) {
    auto& rect = Element("Label", canvas->GetTransform(), {800, 300});
    auto& label = rect.GetGameObject().AddComponent<Label>();
    label.FontSize = 200;
    label.Color = {1, 0, 0, 1};
    label.SetText("<sprite=0><sprite=1>");
    ASSERT_EQ(label.Layout().sprites.size(), 2u);
    const PixelImage frame = Frame();
    const glm::mat4& toScreen = label.GetTransform().LocalToWorldMatrix();
    // Green multiplied by the red text colour would be black, so a green second icon shows that
    // the tint was skipped.
    const glm::vec3 expected[] = {{1, 0, 0}, {0, 1, 0}}; // white tinted red; green kept
    for (int i = 0; i < 2; ++i) {
        const TextSprite& s = label.Layout().sprites[static_cast<std::size_t>(i)];
        // Half the side added in both directions moves from the icon's corner to its centre, clear
        // of filtered edges.
        const glm::vec2 local =
            label.LineOrigin(rect.LocalRect(), s.line) + s.position + glm::vec2(0.5f * s.side);
        const glm::vec4 p = toScreen * glm::vec4(local, 0.0f, 1.0f);
        EXPECT_TRUE(Near(frame.AtScreen(int(p.x), int(p.y)), expected[i], 10)) << "icon " << i;
    }
}

TEST_F(SpriteRender, NineSliceKeepsItsCornersAtAnySize) {
    // Four texels of border at 40 canvas units each: 10 screen pixels on this 0.25-scale canvas.
    for (glm::vec2 size : {glm::vec2(200, 200), glm::vec2(800, 240), glm::vec2(240, 1200)}) {
        Image& image = MakeImage(canvas->GetTransform(), size, {1, 1, 1, 1});
        image.Sprite = "frame";
        // Simply stretching the 16 texels over 800 units would make each corner 200 units wide
        // instead of 40.
        image.BorderScale = 10.0f;
        const PixelImage frame = Frame();
        const Rect r = image.GetComponent<RectTransform>()->ScreenRect();
        const glm::vec2 corners[] = {r.Min(), r.Max(), {r.x, r.y + r.height}, {r.x + r.width, r.y}};
        for (glm::vec2 c : corners) {
            // Points from the corner towards the middle, (1, 1) at r.Min() and (-1, -1) at
            // r.Max(), so the same offsets serve all four corners. Five pixels along it is the
            // middle of the 10-pixel corner.
            const glm::vec2 in = glm::sign(r.Center() - c);
            const glm::vec2 p = c + in * 5.0f;
            EXPECT_TRUE(Near(frame.AtScreen(int(p.x), int(p.y)), {1, 0, 0}, 40)) << "corner, size " << size.x;
            // Past the corner's 10 pixels the middle shows (blue, filtered a little with the
            // green edge next to it): a stretched frame would still be red there.
            const glm::vec2 past = c + in * 15.0f;
            const glm::u8vec4 middle = frame.AtScreen(int(past.x), int(past.y));
            EXPECT_TRUE(middle.r < 20 && middle.b > 140 && middle.b > middle.g)
                << "size " << size.x << ": " << int(middle.r) << "," << int(middle.g) << "," << int(middle.b);
            // Five pixels in and half the height along lies on the left or right border, away from
            // the corners, where the green edge texels are drawn.
            const glm::vec2 edge = c + in * glm::vec2(5.0f, 0.5f * r.height);
            EXPECT_TRUE(Near(frame.AtScreen(int(edge.x), int(edge.y)), {0, 1, 0}, 40))
                << "edge, size " << size.x;
        }
        EXPECT_TRUE(Near(frame.AtScreen(int(r.Center().x), int(r.Center().y)), {0, 0, 1}, 40));
        // Each pass makes a new image, so the finished one is hidden to keep it out of the frames
        // that follow.
        image.GetGameObject().SetActive(false);
    }
}

TEST_F(SpriteRender, RadialFillShowsItsShareClockwiseFromTheTop) {
    Image& image = MakeImage(canvas->GetTransform(), {400, 400}, {1, 1, 1, 1});
    image.Sprite = "white";
    image.Type = ImageType::Filled;
    image.Fill = FillMethod::Radial360;
    const Rect r = image.GetComponent<RectTransform>()->ScreenRect();
    const glm::vec2 c = r.Center();
    const float d = 0.3f * r.width;
    // Points a twelfth, a third, seven twelfths and eleven twelfths of a turn round from the top.
    const glm::vec2 at[] = {c + glm::vec2(0.5f, 0.866f) * d, c + glm::vec2(0.866f, -0.5f) * d,
                            c + glm::vec2(-0.5f, -0.866f) * d, c + glm::vec2(-0.5f, 0.866f) * d};
    const float turns[] = {1.0f / 12, 4.0f / 12, 7.0f / 12, 11.0f / 12};
    for (float amount : {0.25f, 0.5f, 1.0f}) {
        image.FillAmount = amount;
        const PixelImage frame = Frame();
        for (int i = 0; i < 4; ++i) {
            const bool shown = !IsBackground(frame.AtScreen(int(at[i].x), int(at[i].y)));
            // A fill of 0.25 shows only the point at 1/12, 0.5 also the one at 4/12, and 1.0 all
            // four. Each point stays at least a twelfth of a turn from the fill's ends, so
            // rounding cannot tip the result.
            EXPECT_EQ(shown, turns[i] < amount) << "fill " << amount << ", point " << i;
        }
        image.FillFromEnd = true; // the same share, counter-clockwise
        const PixelImage back = Frame();
        for (int i = 0; i < 4; ++i) {
            const bool shown = !IsBackground(back.AtScreen(int(at[i].x), int(at[i].y)));
            // Counted the other way round, the points lie at 11/12, 8/12, 5/12 and 1/12, so 0.25
            // shows only the last and 0.5 the last two.
            EXPECT_EQ(shown, 1.0f - turns[i] < amount) << "reverse fill " << amount << ", point " << i;
        }
        // The image is reused for the next amount, whose first frame has to run clockwise again.
        image.FillFromEnd = false;
    }
}

} // namespace
