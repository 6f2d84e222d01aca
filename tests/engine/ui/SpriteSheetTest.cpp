// Sprite sheets and the quads an image draws with: headless, by what a player would see go wrong
// (overlapping regions bleed into each other, stretched corners, a fill that shows too much).
#include "engine/render/SpriteSheet.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A rectangle is x, y, width, height in x, y, z, w. The comparisons are strict, so sharing an edge
// is no overlap: x 0 with width 10 and x 10 do not meet.
bool Overlap(const glm::ivec4& a, const glm::ivec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

TEST(SpriteSheet, PackKeepsRegionsApartInsideTheTextureAndRefusesWhatCannotBe) {
    std::vector<SpriteRequest> requests;
    // Mixed but repeatable sizes, 10 to 99 wide and 8 to 77 high, with borders of 0, 1 or 2, so
    // the packer can't rely on equal rows and a failure comes back on every run.
    for (int i = 0; i < 40; ++i) {
        requests.push_back(
            {"s" + std::to_string(i), {10 + (i * 37) % 90, 8 + (i * 53) % 70}, glm::vec4(i % 3)});
    }
    std::vector<std::string> errors;
    auto sheet = SpriteSheet::Pack("atlas", {512, 512}, requests, 2, &errors);
    ASSERT_NE(sheet, nullptr) << ::testing::PrintToString(errors);
    // Asserted, not merely expected, since the loop below indexes both lists with the same number.
    ASSERT_EQ(sheet->Sprites().size(), requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Sprite& a = sheet->Sprites()[i];
        EXPECT_EQ(a.name, requests[i].name) << "listed in the requested order";
        EXPECT_EQ(a.Size(), requests[i].size);
        EXPECT_EQ(a.border, requests[i].border);
        // The padding of 2 also holds at the texture's edge, so regions lie between 2 and 512 - 2
        // = 510 on both axes.
        EXPECT_GE(a.rect.x, 2);
        EXPECT_GE(a.rect.y, 2);
        EXPECT_LE(a.rect.x + a.rect.z, 510);
        EXPECT_LE(a.rect.y + a.rect.w, 510);
        // The lookup must lead to the very sprite in the list, not an equal copy, hence the
        // compared addresses.
        EXPECT_EQ(sheet->Find(a.name), &a);
        // Comparing only with earlier sprites visits each pair once. Growing moves the corner back
        // by one and adds two to the size, so 2 to 12 becomes 1 to 13.
        for (std::size_t j = 0; j < i; ++j) {
            const Sprite& b = sheet->Sprites()[j];
            // With the padding between them: grown by one texel each way they still do not meet.
            EXPECT_FALSE(Overlap(a.rect + glm::ivec4(-1, -1, 2, 2), b.rect)) << a.name << " and " << b.name;
        }
    }

    struct Bad {
        std::vector<SpriteRequest> requests;
        const char* says;
    };
    const Bad bad[] = {
        {{{"big", {600, 10}}}, "does not fit"},
        {{{"a", {10, 10}}, {"a", {12, 12}}}, "named twice"},
        {{{"flat", {10, 0}}}, "no size"},
    };
    for (const Bad& b : bad) {
        // Emptied each time so that the count of one below belongs to this request alone.
        errors.clear();
        // A refusal gives no sheet at all, not one without the offending sprite.
        EXPECT_EQ(SpriteSheet::Pack("atlas", {512, 512}, b.requests, 2, &errors), nullptr) << b.says;
        ASSERT_EQ(errors.size(), 1u) << b.says;
        EXPECT_NE(errors.front().find(b.says), std::string::npos) << errors.front();
    }
}

TEST(SpriteSheet, InlineIconsReadByIndexAndUnknownOnesReadAsNone) {
    SpriteSheet sheet("atlas", {64, 64});
    ASSERT_TRUE(sheet.Add({"coin", {0, 0, 16, 16}, {}}));
    EXPECT_FALSE(sheet.Add({"coin", {16, 0, 16, 16}, {}})) << "a name is taken once";
    // It starts inside the 64-wide texture but would end at 60 + 16 = 76.
    EXPECT_FALSE(sheet.Add({"outside", {60, 0, 16, 16}, {}}));
    // An unknown name keeps its place in the list, so the icons after it don't move: coin stays at
    // index 1.
    sheet.SetInlineIcons({"missing", "coin"});
    EXPECT_EQ(sheet.InlineIcon(0), nullptr);
    ASSERT_NE(sheet.InlineIcon(1), nullptr);
    EXPECT_EQ(sheet.InlineIcon(1)->name, "coin");
    EXPECT_EQ(sheet.InlineIcon(2), nullptr);
    // Both ends are checked: an index past the list and a negative one read as none instead of
    // reaching outside it.
    EXPECT_EQ(sheet.InlineIcon(-1), nullptr);
}

// Holds one sheet with a bordered and a borderless sprite, and one image whose settings each test
// changes before building. The last result stays in `quads` and `covered` until the next Build.
class ImageQuads : public ::testing::Test {
protected:
    ImageQuads() : sheet("atlas", {256, 256}) {
        // The border reads left, bottom, right, top, with four different values so that swapped
        // sides can't pass.
        sheet.Add({"panel", {64, 32, 48, 48}, {8, 10, 12, 14}});
        sheet.Add({"icon", {0, 0, 40, 20}, {}});
    }
    // The name must be one of the sheet's sprites, because the lookup is dereferenced unchecked.
    // Emptying the list first keeps quads of an earlier build out of the counts.
    std::vector<ImageQuad> Build(const char* name, Rect rect) {
        quads.clear();
        covered = BuildImageQuads(image, *sheet.Find(name), sheet, rect, quads);
        return quads;
    }
    SpriteSheet sheet;
    Image image;
    std::vector<ImageQuad> quads;
    Rect covered;
};

TEST_F(ImageQuads, NineSliceKeepsItsCornersAtAnySize) {
    const glm::vec2 texel(1.0f / 256.0f);
    for (glm::vec2 size :
         {glm::vec2(48, 48), glm::vec2(300, 60), glm::vec2(40, 500), glm::vec2(1000, 1000)}) {
        Build("panel", {10, 20, size.x, size.y});
        // The pieces run from bottom left to top right, so index 0 and index 8 are opposite
        // corners.
        ASSERT_EQ(quads.size(), 9u) << size.x << " x " << size.y;
        // Bottom-left corner piece: 8 x 10 units, the sprite's bottom-left 8 x 10 texels.
        const ImageQuad& bl = quads[0];
        EXPECT_EQ(bl.min, glm::vec2(10, 20));
        EXPECT_EQ(bl.max, glm::vec2(18, 30));
        EXPECT_NEAR(bl.uvLeftTop.x, 64 * texel.x, 1e-6f);
        EXPECT_NEAR(bl.uvRightBottom.x, 72 * texel.x, 1e-6f);
        // Texture rows count downwards while the layout counts upwards: the sprite starts at row
        // 32 and is 48 high, so its bottom is row 80 and the 10-high corner starts at 70.
        EXPECT_NEAR(bl.uvRightBottom.y, 80 * texel.y, 1e-6f); // the sprite's bottom row
        EXPECT_NEAR(bl.uvLeftTop.y, 70 * texel.y, 1e-6f);
        // Top-right corner piece: 12 x 14 units at the far corner.
        const ImageQuad& tr = quads[8];
        EXPECT_EQ(tr.max, glm::vec2(10 + size.x, 20 + size.y));
        EXPECT_EQ(tr.max - tr.min, glm::vec2(12, 14));
        EXPECT_NEAR(tr.uvLeftTop.y, 32 * texel.y, 1e-6f);
        EXPECT_NEAR(tr.uvRightBottom.x, 112 * texel.x, 1e-6f);
    }
    // Smaller than its borders: they shrink in proportion, the pieces still tile the rectangle.
    Build("panel", {0, 0, 10, 12});
    float area = 0.0f;
    for (const ImageQuad& q : quads) {
        area += (q.max.x - q.min.x) * (q.max.y - q.min.y);
    }
    // The sum equals 10 x 12, which gaps would lower and overlaps would raise.
    EXPECT_NEAR(area, 120.0f, 1e-3f);
    // The side borders want 8 + 12 = 20 units but only 10 exist, so each is halved and the left
    // one becomes 4.
    EXPECT_NEAR(quads.front().max.x, 10.0f * 8.0f / 20.0f, 1e-4f);
}

TEST_F(ImageQuads, HorizontalFillCutsPiecesAndTheirTextureAlike) {
    image.Type = ImageType::Filled;
    image.Fill = FillMethod::Horizontal;
    struct Case {
        float amount;
        bool fromEnd;
        float left, right;
    };
    // The fill is a share of the 200 units: 0.03 gives 6, which ends inside the 8-wide left corner
    // and forces a cut through it, and 0.25 from the end leaves 150 to 200.
    for (const Case& c : {Case{0.5f, false, 0, 100}, Case{0.03f, false, 0, 6}, Case{0.25f, true, 150, 200},
                          Case{1.0f, false, 0, 200}}) {
        image.FillAmount = c.amount;
        image.FillFromEnd = c.fromEnd;
        Build("panel", {0, 0, 200, 50});
        float lo = 1e9f, hi = -1e9f;
        for (const ImageQuad& q : quads) {
            lo = std::min(lo, q.min.x);
            hi = std::max(hi, q.max.x);
            // The texture follows the geometry: one texel per unit inside the corners.
            if (q.max.x <= 8.0f) {
                // Only pieces within the left corner are checked, as the middle is stretched. Cut
                // to 6 units, the corner must show 6 of its 8 texels, not all 8 squeezed together.
                EXPECT_NEAR((q.uvRightBottom.x - q.uvLeftTop.x) * 256.0f, q.max.x - q.min.x, 1e-3f);
            }
        }
        EXPECT_NEAR(lo, c.left, 1e-3f) << c.amount;
        EXPECT_NEAR(hi, c.right, 1e-3f) << c.amount;
    }
    image.FillAmount = 0.0f;
    image.FillFromEnd = false;
    EXPECT_TRUE(Build("panel", {0, 0, 200, 50}).empty()) << "an empty gauge draws nothing";
}

TEST_F(ImageQuads, PreserveAspectFitsTheSpriteCentred) {
    image.PreserveAspect = true;
    Build("icon", {0, 0, 100, 100}); // a 2:1 sprite in a square
    // The width decides: 100 wide makes a 2:1 sprite 50 high, and the 50 left over is split into
    // 25 below and above.
    EXPECT_EQ(covered, (Rect{0, 25, 100, 50}));
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].min, glm::vec2(0, 25));
    image.PreserveAspect = false;
    Build("icon", {0, 0, 100, 100});
    EXPECT_EQ(covered, (Rect{0, 0, 100, 100}));
}

} // namespace
