// The interface atlas painted for real: every picture cell holds a picture of its own.
#include "app/content/UiArt.h"
#include "app/Game.h"
#include "app/LevelScene.h"
#include "app/content/Look.h"

#include "engine/render/SpriteSheet.h"
#include "engine/render/Texture.h"
#include "engine/render/gles3/Gles3Renderer.h"
#include "engine/render/gles3/PixelImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LevelController.h"
#include "game/ui/JoystickUI.h"
#include "tests/app/DrawnGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace harvest;

namespace {

// Builds a fresh drawn game for each test, then looks up the current sprite sheet and, by the
// sheet's texture name, the pixels the tests read. A failed ASSERT in SetUp makes googletest skip
// the test body, so the tests use the pointers below without checking them again.
class PaintedAtlas : public ::testing::Test {
protected:
    void SetUp() override {
        drawn = std::make_unique<app_test::DrawnGame>();
        ASSERT_TRUE(drawn->Ok());
        game = &drawn->Get();
        renderer = &drawn->Renderer();
        times = drawn->AtlasTimes();
        // Goes into the test report as information only; no limit is checked, so a slow run
        // doesn't fail.
        RecordProperty("shapes_ms", std::to_string(times.shapesMs));
        RecordProperty("meshes_ms", std::to_string(times.meshesMs));
        sheet = engine::SpriteSheet::Current();
        ASSERT_NE(sheet, nullptr);
        texture = engine::Textures::Find(sheet->TextureName());
        ASSERT_TRUE(texture && texture->HasPixels());
        // A variable that is unset or empty skips the dump. Otherwise every test of this fixture
        // writes to the same path, so the last one run leaves its picture there.
        if (const char* dump = std::getenv("HARVEST_DUMP_ATLAS"); dump && *dump) {
            engine::gles3::PixelImage image;
            image.width = texture->Size().x;
            image.height = texture->Size().y;
            for (const glm::u8vec4 p : texture->Pixels()) {
                image.rgba.insert(image.rgba.end(), {p.r, p.g, p.b, p.a});
            }
            engine::gles3::WritePng(dump, image);
        }
    }
    // Ends the game before the members go; the raw pointers taken from it must not be used after
    // this.
    void TearDown() override { drawn.reset(); }

    // The cell's alpha, texel by texel.
    std::vector<int> Alpha(const engine::Sprite& sprite) const {
        // Row by row, with rect.x and rect.y as the cell's origin in the texture and rect.z and
        // rect.w as its width and height.
        std::vector<int> alpha;
        for (int y = 0; y < sprite.rect.w; ++y) {
            for (int x = 0; x < sprite.rect.z; ++x) {
                alpha.push_back(texture->At(sprite.rect.x + x, sprite.rect.y + y).a);
            }
        }
        return alpha;
    }

    std::unique_ptr<app_test::DrawnGame> drawn;
    // Borrowed from drawn, as is renderer.
    Game* game = nullptr;
    engine::gles3::Gles3Renderer* renderer = nullptr;
    content::AtlasTimes times;
    std::shared_ptr<const engine::SpriteSheet> sheet;
    std::shared_ptr<engine::Texture> texture;
};

TEST_F(PaintedAtlas, EveryIconCellHoldsAPictureOfItsOwn) {
    using Pelloria::Controllers::ArmType;
    using Pelloria::FarmLand::TreeType;
    std::vector<std::string> names = {content::sprites::GEAR,   content::sprites::DROP,
                                      content::sprites::LOCK,   content::sprites::HAND,
                                      content::sprites::LENGTH, content::sprites::SIZE,
                                      content::sprites::COIN,   content::sprites::ARROW_RIGHT};
    for (TreeType type : {TreeType::Money, TreeType::Apple, TreeType::Diamond, TreeType::Eggplant,
                          TreeType::Tomato, TreeType::Peach}) {
        names.push_back(content::TreeIconName(type));
    }
    for (ArmType tool : {ArmType::WaterPipe, ArmType::SawBlade, ArmType::VacuumPipe}) {
        names.push_back(content::ToolIconName(tool));
    }
    // Runs parallel to names: cells[i] is the alpha of names[i]. The ASSERT below leaves the test
    // on a missing sprite, so the two can't drift apart.
    std::vector<std::vector<int>> cells;
    for (const std::string& name : names) {
        const engine::Sprite* sprite = sheet->Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        std::vector<int> alpha = Alpha(*sprite);
        int inked = 0;
        for (int a : alpha) {
            inked += a > 128;
        }
        // Drawn, and not a filled square either.
        EXPECT_GT(inked, static_cast<int>(alpha.size()) / 20) << name << " is (almost) empty";
        // In a 64 by 64 cell of 4096 texels, the inked count must lie above 204 and below 3891.
        EXPECT_LT(inked, static_cast<int>(alpha.size()) * 95 / 100) << name << " is a filled block";
        cells.push_back(std::move(alpha));
    }
    // Cells of one size must differ in a good share of their texels.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Each pair is compared once. Only alpha counts, so two icons with one outline in
        // different colours would fail, as would two names that lead to the same cell, with 0
        // texels differing.
        for (std::size_t j = i + 1; j < cells.size(); ++j) {
            if (cells[i].size() != cells[j].size()) {
                continue;
            }
            int differing = 0;
            for (std::size_t k = 0; k < cells[i].size(); ++k) {
                differing += std::abs(cells[i][k] - cells[j][k]) > 64;
            }
            // For 4096 texels, more than 81 must differ by over 64 in alpha, so slightly different
            // edge smoothing alone is not enough.
            EXPECT_GT(differing, static_cast<int>(cells[i].size()) / 50)
                << names[i] << " looks like " << names[j];
        }
    }
}

TEST_F(PaintedAtlas, TheJoysticksKnobIsRoundAndTheWholeHudIsOneBatch) {
    // Added as a system, the renderer draws during the runs below.
    game->GetEngine().AddSystem(*renderer);
    game->GetEngine().Run(60);
    Pelloria::Level::LevelController::Current()->SetCurrentLevelState(
        Corvane::Core::LevelStateCollectionBase::Started);
    game->GetEngine().Run(60);
    engine::Image* knob = JoystickUI::Instance->m_JoystickHandle.Get();
    ASSERT_NE(knob, nullptr);
    const engine::gles3::PixelImage with = renderer->ReadPixels();
    EXPECT_LE(renderer->LastFrame().uiDrawCalls, 2) << "the HUD stays one batch";
    // Guards the check above: a HUD that drew next to nothing would also need few draw calls.
    EXPECT_GT(renderer->LastFrame().uiQuads, 20);
    const float alpha = knob->Color.a;
    // Hides the knob through its alpha alone, so the next frame shows what lies beneath it. The
    // draw counts are read before this tick, while the knob is still visible.
    knob->Color.a = 0.0f;
    game->Tick(1.0 / 60.0);
    const engine::gles3::PixelImage without = renderer->ReadPixels();
    knob->Color.a = alpha;
    game->GetEngine().RemoveSystem(*renderer);

    const engine::Rect r = knob->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    // Keeps the probes meaningful: at width 40 the circle's radius is 20, and a point 3 pixels in
    // from both edges is about 24 from the centre, so outside it. On a much smaller knob that
    // point would fall inside.
    ASSERT_GT(r.width, 20.0f);
    auto same = [&](glm::vec2 p) {
        // Signed integers let a channel's difference go below zero before abs; a difference of up
        // to 2 still counts as the same.
        const glm::ivec4 a(with.AtScreen(int(p.x), int(p.y)));
        const glm::ivec4 b(without.AtScreen(int(p.x), int(p.y)));
        return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::ivec4(2)));
    };
    // The corners of its square show what lies under it; its middle is the knob.
    const glm::vec2 in(3.0f);
    for (glm::vec2 corner : {r.Min() + in, r.Max() - in, glm::vec2(r.x + 3, r.y + r.height - 3),
                             glm::vec2(r.x + r.width - 3, r.y + 3)}) {
        EXPECT_TRUE(same(corner)) << "the knob draws in its corner at " << corner.x << "," << corner.y;
    }
    EXPECT_FALSE(same(r.Center())) << "the knob draws nothing in its middle";
}

} // namespace
