// The desktop shell in a real window. Needs a display server (run the tests under xvfb-run to
// include them); without one they are skipped.
#include "app/desktop/Desktop.h"

#include "app/Game.h"
#include "engine/input/InputSystem.h"
#include "engine/render/gles3/Gles3Renderer.h"
#include "engine/store/Store.h"
#include "engine/store/memory/MemoryStore.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(WindowTest, TheWindowDrawsTheGameAndItsMouseIsTheFirstFinger) {
    if (!harvest::DisplayAvailable()) {
        GTEST_SKIP() << "no display server";
    }
    engine::MemoryStore store;
    engine::Store::SetCurrent(&store);
    harvest::DesktopOptions desktop;
    harvest::PrepareScreen(desktop);
    harvest::GameOptions options;
    options.root = HARVEST_SOURCE_DIR;
    std::vector<std::string> errors;
    auto game = harvest::Game::Create(options, &errors);
    ASSERT_TRUE(game) << ::testing::PrintToString(errors);
    auto shell = harvest::DesktopShell::Create(*game, desktop, &errors);
    ASSERT_TRUE(shell) << ::testing::PrintToString(errors);
    ASSERT_TRUE(shell->HasWindow());
    shell->Tick();
    EXPECT_EQ(shell->Renderer().Size(), glm::ivec2(540, 960));
    EXPECT_FALSE(shell->ShouldClose());

    // GLFW's own callback as the window system calls it, with the cursor placed in the window.
    GLFWwindow* window = glfwGetCurrentContext();
    ASSERT_NE(window, nullptr);
    const GLFWmousebuttonfun pressed = glfwSetMouseButtonCallback(window, nullptr);
    glfwSetMouseButtonCallback(window, pressed);
    ASSERT_NE(pressed, nullptr);
    glfwSetCursorPos(window, 100.0, 200.0);
    pressed(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    shell->Tick();
    const auto touches = game->Input().Touches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].fingerId, 0);
    EXPECT_NEAR(touches[0].position.x, 100.0f, 1.0f);
    EXPECT_NEAR(touches[0].position.y, 960.0f - 200.0f, 1.0f);
    pressed(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    shell->Tick();

    shell.reset();
    game.reset();
    engine::Store::SetCurrent(nullptr);
}

} // namespace
