#pragma once
// Desktop: the game on a desktop — a window (or an offscreen picture), the renderer with the
// game's meshes and look, the debug panel drawn over it, the mouse and keyboard as input.
//
//     harvest::PrepareScreen(desktopOptions);           // the screen the game is sized for
//     auto sound = harvest::OpenSound();               // nullptr: no device, the game runs silent
//     harvest::GameOptions options;                    // .audioBackend = sound.get()
//     auto game = harvest::Game::Create(options, &errors);
//     auto shell = harvest::DesktopShell::Create(*game, {.window = true}, &errors);
//     shell->RunWindow();                               // until the window is closed
//
//     // a picture after N frames, without a display server:
//     auto shell = harvest::DesktopShell::Create(*game, {.window = false}, &errors);
//     for (int i = 0; i < n; ++i) shell->Tick(1.0 / 60.0);
//     shell->SaveScreenshot("frame.png");
//
// The window is portrait and resizable, 540 x 960 by default, titled with the game's name. The
// left mouse button is the first finger; keys reach the game as they are (1, 2, 3, I, O, W, A,
// S, D, the arrows) and F1 or a long press in the top-left corner opens the debug panel. While
// the panel holds the pointer the game's event system reads no touches. Closing the window ends
// the loop and nothing more: every change was stored when it happened.
//
// The shell adds the renderer, the panel and its input gate (a GameView) to the game's engine
// and takes them out again when it goes, so it must go before the game.
//
// DesktopShell DOES NOT: parse the command line, pick a frame rate other than the display's
// (the window swaps with vsync), or open sound (OpenSound does, before the game is made).
#include "app/Game.h"
#include "engine/audio/AudioBackend.h"
#include "engine/render/gles3/Fwd.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class DebugPanelWindow;
}

namespace harvest {

struct DesktopOptions {
    bool window = true; // false: offscreen (EGL surfaceless), for screenshots and tests
    int width = 540;    // the window's size in screen coordinates, or the picture's in pixels
    int height = 960;
    std::string screenshotPath; // where the program writes its picture; the shell only keeps it
};

// Whether a display server is there to open a window on (DISPLAY or WAYLAND_DISPLAY is set).
bool DisplayAvailable();

// Sets engine::Screen to the desktop's size and density (options' size, 160 dots per inch)
// before the game is made, so what the game sizes from the screen at its start (the scene
// transition's mask) fits the window. The shell sets the real framebuffer size again.
void PrepareScreen(const DesktopOptions& options);

// The default sound device for GameOptions::audioBackend. nullptr when none opens: the back end
// has then said why once on the console, and the game runs silent on its null back end.
std::unique_ptr<engine::AudioBackend> OpenSound();

class DesktopShell {
public:
    // nullptr, with why appended to `errors`, when neither the window nor the offscreen context
    // can be made, or the renderer cannot start.
    static std::unique_ptr<DesktopShell> Create(Game& game, const DesktopOptions& options,
                                                std::vector<std::string>* errors = nullptr);
    ~DesktopShell();
    DesktopShell(const DesktopShell&) = delete;
    DesktopShell& operator=(const DesktopShell&) = delete;

    bool HasWindow() const;
    bool ShouldClose() const; // the window was closed; never for offscreen
    const DesktopOptions& Options() const { return _options; }

    // One frame of `seconds`: the window's events, then the game's tick, which draws it.
    void Tick(double seconds = 1.0 / 60.0);
    // Frames until the window is closed or `beforeFrame` (run before each with the frame's
    // length) returns false, each as long as the real time since the one before (at most 0.1 s).
    // Returns the frames run.
    long long RunWindow(const std::function<bool(double seconds)>& beforeFrame = {});
    // Writes the last frame as a PNG; false (logged) when there is none or the file fails.
    bool SaveScreenshot(const std::string& path);

    engine::gles3::Gles3Renderer& Renderer();
    engine::DebugPanelWindow& Panel();

    struct Parts;

private:
    DesktopShell(Game& game, DesktopOptions options);

    Game& _game;
    DesktopOptions _options;
    std::unique_ptr<Parts> _parts;
};

} // namespace harvest
