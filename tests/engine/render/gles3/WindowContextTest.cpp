/*
 * Checks both outcomes of opening a GLFW window context, chosen at run time by whether a display
 * variable is set. Without one, creation must return null. With one, the window is handed to a
 * renderer, the renderer joins an engine, and a single tick draws a red cube whose pixels are read
 * back from the centre of the frame.
 */
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/gles3/Gles3Renderer.h"
#include "engine/render/gles3/GlfwWindowContext.h"
#include "tests/engine/ScreenSize.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;
using namespace engine::gles3;

namespace {

bool HasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Without a display server the window cannot open and the app must learn it from a null
// context, not a crash. With one (under xvfb-run, say) the window renders like offscreen.
TEST(WindowContext, OpensWhereThereIsADisplayAndFailsCleanlyWhereThereIsNone) {
    test::ScreenSize screen(1080, 1920);
    if (!HasDisplay()) {
        Log::SetEcho(false);
        EXPECT_EQ(GlfwWindowContext::Create({.title = "test", .width = 64, .height = 96}), nullptr);
        Log::SetEcho(true);
        return;
    }
    auto window = GlfwWindowContext::Create({.title = "test", .width = 120, .height = 200, .vsync = false});
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->HasWindow());
    {
        // The inner scope ends renderer and engine while the window still exists, because the
        // renderer is built on it. The engine is declared last and so goes first.
        Gles3Renderer renderer(*window);
        ASSERT_TRUE(renderer.IsReady());
        Engine engine;
        engine.AddSystem(renderer);
        GameObject& eye = GameObject::Create("Main Camera");
        eye.SetTag("MainCamera");
        eye.GetTransform().SetPosition({0, 0, -2});
        eye.AddComponent<Camera>();
        CreatePrimitive(PrimitiveType::Cube)
            .GetComponent<MeshRenderer>()
            ->SharedMaterial()
            ->SetColor({1, 0, 0, 1});
        engine.Tick(1.0 / 60.0);
        const PixelImage frame = renderer.ReadPixels();
        ASSERT_EQ(glm::ivec2(frame.width, frame.height), window->DrawableSize());
        // Loose bounds on the 0 to 255 scale: shading may darken the red, but green must stay
        // close to zero.
        EXPECT_GT(frame.AtScreen(frame.width / 2, frame.height / 2).r, 60);
        EXPECT_LT(frame.AtScreen(frame.width / 2, frame.height / 2).g, 20);
        engine.RemoveSystem(renderer);
    }
    EXPECT_FALSE(window->ShouldClose());
}

} // namespace
