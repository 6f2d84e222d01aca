// The desktop shell on the real game, drawn offscreen (EGL surfaceless) and read back by meaning:
// the picture is a real scene, the scene transition's mask covers what it should, and the debug
// panel's pass draws the panel's window.
#include "app/desktop/Desktop.h"

#include "app/Bot.h"
#include "app/Game.h"
#include "engine/debugpanel/imgui/DebugPanelWindow.h"
#include "engine/render/Material.h"
#include "engine/render/gles3/Gles3Renderer.h"
#include "engine/store/Store.h"
#include "engine/store/memory/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/core/SceneTransition.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

using namespace harvest;
using engine::gles3::PixelImage;

namespace {

// The frame size asked for in SetUp. The mask test also derives its sample points from it, so both
// follow a change here.
constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;

// Gives a path under the directory named by HARVEST_TEST_TMP, or under /tmp when that is unset or
// empty. The directory is made first, because the screenshot needs somewhere to land; one that
// already exists is no error.
std::string OutputPath(const std::string& name) {
    const char* root = std::getenv("HARVEST_TEST_TMP");
    const std::filesystem::path dir = std::filesystem::path(root && *root ? root : "/tmp") / "desktop";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Compares red, green and blue and ignores alpha. The tolerance is inclusive: with 3, a channel of
// 203 matches 200 and 204 does not.
bool Near(glm::u8vec4 pixel, glm::u8vec4 color, int tolerance = 3) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(int(pixel[c]) - int(color[c])) > tolerance) {
            return false;
        }
    }
    return true;
}

class DesktopShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is installed before the game is created and must outlive it, so TearDown
        // clears the pointer only after the game is gone.
        engine::Store::SetCurrent(&_store);
        std::vector<std::string> errors;
        DesktopOptions desktop;
        desktop.window = false;
        desktop.width = WIDTH;
        desktop.height = HEIGHT;
        PrepareScreen(desktop);
        GameOptions options;
        options.root = HARVEST_SOURCE_DIR;
        game = Game::Create(options, &errors);
        // A fatal failure here skips the test body, but TearDown still runs; resetting the empty
        // pointers is then harmless.
        ASSERT_TRUE(game) << ::testing::PrintToString(errors);
        shell = DesktopShell::Create(*game, desktop, &errors);
        ASSERT_TRUE(shell) << ::testing::PrintToString(errors);
    }
    void TearDown() override {
        // The shell was built on a reference to the game, so it has to go first.
        shell.reset();
        game.reset();
        engine::Store::SetCurrent(nullptr);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            shell->Tick();
        }
    }

    engine::MemoryStore _store;
    std::unique_ptr<Game> game;
    std::unique_ptr<DesktopShell> shell;
};

TEST_F(DesktopShellTest, AScreenshotOfThePlayedGameIsAPictureOfTheScene) {
    Bot bot(game->Finger(), 7);
    for (int i = 0; i < 120; ++i) {
        bot.Step();
        shell->Tick();
    }
    const std::string path = OutputPath("played.png");
    // A picture left by an earlier run would otherwise still load if this run wrote nothing.
    std::filesystem::remove(path);
    ASSERT_TRUE(shell->SaveScreenshot(path));

    int width = 0, height = 0, channels = 0;
    // The last argument forces four bytes a pixel whatever the file holds, which the 4 * i stride
    // below relies on.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "not a readable PNG: " << stbi_failure_reason();
    EXPECT_EQ(width, WIDTH);
    EXPECT_EQ(height, HEIGHT);
    // A real scene has many colours (sky, soil, plants, the arm, shading), not a cleared frame.
    std::set<unsigned> colours;
    for (int i = 0; i < width * height; ++i) {
        const unsigned char* p = pixels + 4 * i;
        // Keeps the top five bits of each channel, so near-identical shades count once. For
        // example (255, 128, 7) becomes 31, 16, 0 and the key 31744 + 512 = 32256.
        colours.insert((unsigned(p[0]) >> 3) << 10 | (unsigned(p[1]) >> 3) << 5 | (unsigned(p[2]) >> 3));
    }
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 50u);
}

TEST_F(DesktopShellTest, TheTransitionMaskCoversTheScreenClosedAndOpensRoundTheCentre) {
    Run(60); // the first uncovering is over
    auto* transition = CVF::SceneLoading::SceneTransition::Instance.Get();
    ASSERT_NE(transition, nullptr);
    ASSERT_TRUE(transition->m_SceneTransitionMaterial);
    const glm::u8vec4 mask{200, 0, 200, 255};
    transition->m_TransitionImage->Color = glm::vec4(glm::vec3(mask) / 255.0f, 1.0f);
    transition->m_Canvas->SetEnabled(true);

    transition->m_SceneTransitionMaterial->SetFloat(CVF::SceneLoading::SceneTransition::RADIUS, 0.0f);
    Run(1);
    PixelImage closed = shell->Renderer().ReadPixels();
    ASSERT_FALSE(closed.Empty());
    int uncovered = 0;
    for (int y = 0; y < closed.height; ++y) {
        for (int x = 0; x < closed.width; ++x) {
            // Counted instead of checked one by one, so a failure gives one number and not up to
            // 129,600 messages.
            uncovered += Near(closed.At(x, y), mask) ? 0 : 1;
        }
    }
    EXPECT_EQ(uncovered, 0);

    // Half open: the hole's radius is a quarter of the diagonal, so the centre shows the scene
    // and the corners stay covered.
    transition->m_SceneTransitionMaterial->SetFloat(CVF::SceneLoading::SceneTransition::RADIUS, 0.5f);
    Run(1);
    PixelImage half = shell->Renderer().ReadPixels();
    // The diagonal is about 551 pixels, so the hole's radius is about 138 and a corner lies about
    // 275 from the centre. The hole just reaches the left and right edges (135 away), which is why
    // only corners are tested for cover.
    EXPECT_FALSE(Near(half.At(WIDTH / 2, HEIGHT / 2), mask));
    EXPECT_TRUE(Near(half.At(1, 1), mask));
    EXPECT_TRUE(Near(half.At(WIDTH - 2, HEIGHT - 2), mask));
}

TEST_F(DesktopShellTest, TheDebugPanelOpenedWithF1IsDrawnInItsWindowArea) {
    Run(2);
    EXPECT_FALSE(shell->Panel().IsOpen());
    shell->Panel().SetRecordItemRects(true);
    game->Finger().KeyPress(engine::KeyCode::F1);
    Run(3);
    ASSERT_TRUE(shell->Panel().IsOpen());
    const auto window = shell->Panel().FindItemRect("window");
    ASSERT_TRUE(window);

    // The same frame drawn with and without the panel's pass: only the window's area differs,
    // and most of it does.
    engine::gles3::Gles3Renderer& renderer = shell->Renderer();
    const PixelImage with = renderer.ReadPixels();
    // Moving the pass out need not leave AfterUi empty, so it is cleared explicitly. Render is
    // then called without a Tick, so the game does not advance between the two pictures.
    auto pass = std::move(renderer.AfterUi);
    renderer.AfterUi = nullptr;
    renderer.Render();
    const PixelImage without = renderer.ReadPixels();
    renderer.AfterUi = std::move(pass);

    int inside = 0, insideChanged = 0, outsideChanged = 0;
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            // Tests the pixel's centre: pixel 0 spans 0 to 1 and is judged at 0.5.
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            const bool in =
                p.x >= window->min.x && p.x <= window->max.x && p.y >= window->min.y && p.y <= window->max.y;
            // Zero tolerance, since both pictures show the same game state and any difference must
            // come from the panel's pass.
            const bool changed = !Near(with.AtScreen(x, y), without.AtScreen(x, y), 0);
            inside += in;
            insideChanged += in && changed;
            outsideChanged += !in && changed;
        }
    }
    // Keeps the next check from passing on a tiny or off-screen window. The threshold is integer
    // arithmetic: 101 pixels inside give 303 / 4 = 75.
    ASSERT_GT(inside, 100);
    EXPECT_GT(insideChanged, inside * 3 / 4);
    EXPECT_EQ(outsideChanged, 0);
}

} // namespace
