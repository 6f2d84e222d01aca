#pragma once
// WebShell: the game in the page — the canvas's WebGL 2 context, the renderer with the game's
// meshes and look, the debug panel drawn over it, the page's touches, mouse and keys as input,
// and vibration through the browser.
//
//     auto shell = harvest::WebShell::Create(*game, {.renderScale = 0.5f}, &errors);
//     ... every animation frame: game->Tick(seconds);   // the renderer draws into the canvas
//
// The shell adds the renderer, the panel and its input gate (a GameView) to the game's engine,
// installs its haptics as the current device and takes them out again when it goes, so it must
// go before the game. The debug panel opens as on the desktop: F1, or a long press in the
// top-left corner.
//
// WebShell DOES NOT: run the frame loop, read the URL (WebMain does both), or open sound (the
// OpenAL back end is made before the game, as on the desktop).
#include "app/Game.h"

#include <memory>
#include <string>
#include <vector>

namespace harvest {

struct WebShellOptions {
    std::string canvas = "#canvas";
    float renderScale = 1.0f; // drawing-buffer pixels per device pixel
};

class WebShell {
public:
    // nullptr, with why appended to `errors`, when the page has no WebGL 2 or the renderer cannot
    // start.
    static std::unique_ptr<WebShell> Create(Game& game, const WebShellOptions& options,
                                            std::vector<std::string>* errors = nullptr);
    ~WebShell();
    WebShell(const WebShell&) = delete;
    WebShell& operator=(const WebShell&) = delete;

    // The canvas's drawing-buffer size and the density set on engine::Screen.
    int Width() const;
    int Height() const;
    float Dpi() const;

    // Drawing-buffer pixels per device pixel; a change resizes the canvas and engine::Screen (its
    // density with it) at once.
    float RenderScale() const;
    void SetRenderScale(float renderScale);
    double DevicePixelRatio() const;

    struct Parts;

private:
    explicit WebShell(Game& game);

    Game& _game;
    std::unique_ptr<Parts> _parts;
};

// engine::Screen's density for a canvas drawing `pixelsPerCssPixel` buffer pixels per CSS pixel:
// 160 dots per inch per CSS pixel, as the desktop counts a window's.
float PageDpi(double pixelsPerCssPixel);

} // namespace harvest
