/*
 * Puts a running game on a GL context, either a window or an offscreen surface, and drives it
 * frame by frame. Creation goes in dependency order: context, screen size and density measured
 * from it, view, then input for a window only; teardown runs the other way. Each tick polls the
 * context's events and then advances the game. The window loop feeds every tick the measured
 * length of the frame before it.
 */
#include "app/desktop/Desktop.h"

#include "app/GameView.h"
#include "engine/audio/openal/OpenALBackend.h"
#include "engine/base/Errors.h"
#include "engine/core/Screen.h"
#include "engine/input/glfw/GlfwInput.h"
#include "engine/render/gles3/EglOffscreenContext.h"
#include "engine/render/gles3/Gles3Renderer.h"
#include "engine/render/gles3/GlfwWindowContext.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace harvest {

namespace {

constexpr float DESKTOP_DPI = 160.0f;

// A variable that is set but empty counts as unset.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

bool DisplayAvailable() {
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

void PrepareScreen(const DesktopOptions& options) {
    engine::Screen::Set(std::max(options.width, 1), std::max(options.height, 1), DESKTOP_DPI);
}

std::unique_ptr<engine::AudioBackend> OpenSound() {
    return engine::OpenALBackend::Open(); // logs the reason once when it fails
}

// Destroyed in reverse order: the GL objects before the context they live in.
struct DesktopShell::Parts {
    std::unique_ptr<engine::gles3::GlContext> context;
    // Not owned. It stays null offscreen, which is how HasWindow tells the two modes apart.
    engine::gles3::GlfwWindowContext* window = nullptr; // the context, when it is a window
    std::unique_ptr<GameView> view;
    std::unique_ptr<engine::GlfwInput> input;
};

DesktopShell::DesktopShell(Game& game, DesktopOptions options)
    : _game(game), _options(std::move(options)), _parts(std::make_unique<Parts>()) {}

std::unique_ptr<DesktopShell> DesktopShell::Create(Game& game, const DesktopOptions& options,
                                                   std::vector<std::string>* errors) {
    auto fail = [errors](std::string message) {
        engine::AppendError(errors, std::move(message));
        return nullptr;
    };
    // The constructor is private, so make_unique cannot reach it. Any early return below destroys
    // this half-built shell, and the destructor copes with parts that are still null.
    std::unique_ptr<DesktopShell> shell(new DesktopShell(game, options));
    Parts& p = *shell->_parts;
    const int width = std::max(options.width, 1);
    const int height = std::max(options.height, 1);
    if (options.window) {
        auto window = engine::gles3::GlfwWindowContext::Create(
            {.title = "Harvest Arm", .width = width, .height = height, .vsync = true, .resizable = true});
        if (!window) {
            return fail("no window could be opened (is a display server running?)");
        }
        // Taken before the move, which leaves the local pointer empty.
        p.window = window.get();
        p.context = std::move(window);
    } else {
        p.context = engine::gles3::EglOffscreenContext::Create(width, height);
        if (!p.context) {
            return fail("no offscreen GL context could be made (EGL surfaceless)");
        }
    }

    // A desktop screen's density: 160 dots per inch for each framebuffer pixel per window
    // coordinate (the phone-like default would draw the debug panel almost three times too big).
    const glm::ivec2 drawable = glm::max(p.context->DrawableSize(), glm::ivec2(1));
    // A 540-wide window with a 1080-pixel framebuffer gives 2, so 320 dots per inch; below 1 the
    // density is held at 160.
    const float density = p.window ? static_cast<float>(drawable.x) / static_cast<float>(width) : 1.0f;
    engine::Screen::Set(drawable.x, drawable.y, DESKTOP_DPI * std::max(density, 1.0f));

    if (!(p.view = GameView::Create(game, *p.context, errors))) {
        return nullptr;
    }
    if (p.window) {
        p.input = std::make_unique<engine::GlfwInput>(game.Input(), p.window->Handle());
    }
    return shell;
}

DesktopShell::~DesktopShell() {
    Parts& p = *_parts;
    // Input goes first because it was made on the window's handle, which the context owns.
    p.input.reset();
    p.view.reset();
    p.context.reset();
}

bool DesktopShell::HasWindow() const {
    return _parts->window != nullptr;
}

bool DesktopShell::ShouldClose() const {
    return _parts->context && _parts->context->ShouldClose();
}

// Events are polled first so that this frame's tick can already see them.
void DesktopShell::Tick(double seconds) {
    _parts->context->PollEvents();
    _game.Tick(seconds);
}

long long DesktopShell::RunWindow(const std::function<bool(double seconds)>& beforeFrame) {
    using Clock = std::chrono::steady_clock;
    constexpr double FIRST_FRAME = 1.0 / 60.0;
    constexpr double LONGEST_FRAME = 0.1; // a stall (a dragged window) is not one long step
    long long frames = 0;
    auto last = Clock::now();
    double seconds = FIRST_FRAME;
    while (!ShouldClose()) {
        // Stopping here skips the tick, so the refused frame is not counted.
        if (beforeFrame && !beforeFrame(seconds)) {
            break;
        }
        Tick(seconds);
        ++frames;
        const auto now = Clock::now();
        // Measured after the tick, so it covers the whole pass, including beforeFrame. A 0.5 s
        // stall becomes 0.1 s and the rest is dropped, so the game falls behind the clock instead
        // of jumping; the lower bound keeps the step above zero.
        seconds = std::clamp(std::chrono::duration<double>(now - last).count(), 1e-4, LONGEST_FRAME);
        last = now;
        if (!HasWindow()) {
            break; // offscreen nobody can close it: one frame and back to the caller
        }
    }
    return frames;
}

bool DesktopShell::SaveScreenshot(const std::string& path) {
    return _parts->view->Renderer().SaveScreenshot(path);
}

engine::gles3::Gles3Renderer& DesktopShell::Renderer() {
    return _parts->view->Renderer();
}

engine::DebugPanelWindow& DesktopShell::Panel() {
    return _parts->view->Panel();
}

} // namespace harvest
