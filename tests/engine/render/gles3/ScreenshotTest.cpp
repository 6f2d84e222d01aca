/*
 * Renders a frame offscreen, saves it as a PNG through the renderer and decodes the file with
 * stb_image, to check that size, pixels and row order agree with the frame read back. A second
 * test expects false for an empty image and for a path whose directory does not exist. Both tick
 * the engine before calling SaveScreenshot.
 */
#include "OffscreenScene.h"

#include "engine/render/gles3/PixelImage.h"
#include "engine/ui/UI.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cstdlib>
#include <filesystem>

using namespace engine;
using namespace engine::gles3;

namespace {

std::filesystem::path TempDir() {
    const char* root = std::getenv("HARVEST_TEST_TMP");
    std::filesystem::path dir = std::filesystem::path(root ? root : "/tmp") / "gles3-screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}

using Screenshot = gltest::OffscreenScene;

TEST_F(Screenshot, APngHoldsTheFrameTopRowFirst) {
    // A bar along the top edge of the screen only.
    auto& canvas = CreateUIObject("Canvas").AddComponent<Canvas>();
    auto* bar = CreateUIObject("Bar", &canvas.GetTransform()).GetComponent<RectTransform>();
    bar->AnchorMin = {0.0f, 1.0f};
    bar->AnchorMax = {1.0f, 1.0f};
    bar->Pivot = {0.5f, 1.0f};
    bar->SizeDelta = {0.0f, 200.0f};
    bar->GetGameObject().AddComponent<Image>().Color = {1, 0, 0, 1};
    engine->Tick(1.0 / 60.0);

    const std::string path = (TempDir() / "top-bar.png").string();
    // A file left by an earlier run would let the load below succeed even if nothing was written.
    std::filesystem::remove(path);
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    int w = 0, h = 0, channels = 0;
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(w, WIDTH);
    ASSERT_EQ(h, HEIGHT);
    const PixelImage frame = renderer->ReadPixels();
    // This form of std::equal reads as many bytes from png as the frame holds, so the size asserts
    // have to come first.
    EXPECT_TRUE(std::equal(frame.rgba.begin(), frame.rgba.end(), png));
    auto pngAt = [&](int x, int row) {
        return glm::u8vec4(png[(row * w + x) * 4], png[(row * w + x) * 4 + 1], png[(row * w + x) * 4 + 2],
                           255);
    };
    // Row 2 is the third from the top and h - 3 the third from the bottom, so a vertically flipped
    // file fails both checks.
    EXPECT_TRUE(Near(pngAt(w / 2, 2), {1, 0, 0})) << "the bar is in the file's first rows";
    EXPECT_TRUE(IsBackground(pngAt(w / 2, h - 3)));
    stbi_image_free(png);
}

TEST_F(Screenshot, NothingToWriteOrAnUnwritablePathFails) {
    Log::SetEcho(false);
    EXPECT_FALSE(WritePng((TempDir() / "empty.png").string(), PixelImage{}));
    engine->Tick(1.0 / 60.0);
    EXPECT_FALSE(renderer->SaveScreenshot("/nonexistent-dir/frame.png"));
    Log::SetEcho(true);
}

} // namespace
