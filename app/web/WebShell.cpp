#include "app/web/WebShell.h"

#include "app/GameView.h"
#include "engine/base/Errors.h"
#include "engine/core/Screen.h"
#include "engine/haptics/web/WebHaptics.h"
#include "engine/input/web/PageInput.h"
#include "engine/render/gles3/Gles3Renderer.h"
#include "engine/render/webgl/WebGlContext.h"

#include <algorithm>

namespace harvest {

namespace {

constexpr float DPI_PER_CSS_PIXEL = 160.0f;

} // namespace

float PageDpi(double pixelsPerCssPixel) {
    return DPI_PER_CSS_PIXEL * static_cast<float>(std::max(pixelsPerCssPixel, 0.1));
}

// Destroyed in reverse order: the GL objects before the context they live in.
struct WebShell::Parts {
    std::unique_ptr<engine::gles3::WebGlContext> context;
    std::unique_ptr<GameView> view;
    std::unique_ptr<engine::PageInput> input;
    engine::WebHaptics haptics;
    engine::Haptics* previousHaptics = nullptr;
    bool attached = false;
};

WebShell::WebShell(Game& game) : _game(game), _parts(std::make_unique<Parts>()) {}

std::unique_ptr<WebShell> WebShell::Create(Game& game, const WebShellOptions& options,
                                           std::vector<std::string>* errors) {
    auto fail = [errors](std::string message) {
        engine::AppendError(errors, std::move(message));
        return nullptr;
    };
    std::unique_ptr<WebShell> shell(new WebShell(game));
    Parts& p = *shell->_parts;
    p.context =
        engine::gles3::WebGlContext::Create({.canvas = options.canvas, .renderScale = options.renderScale});
    if (!p.context) {
        return fail("this browser has no WebGL 2");
    }
    const glm::ivec2 size = glm::max(p.context->DrawableSize(), glm::ivec2(1));
    engine::Screen::Set(size.x, size.y, PageDpi(p.context->DevicePixelRatio() * p.context->RenderScale()));

    // The page says what failed in its own words: the view's message would only restate it.
    if (!(p.view = GameView::Create(game, *p.context))) {
        return fail("the renderer could not start on WebGL 2");
    }
    // Cheaper shadows than the desktop's: the browser's frame is small (a CSS pixel or less per
    // buffer pixel), so a 512 map still has more texels than the field has pixels, and its one
    // filtered lookup gives about the soft edge four lookups give on the 1024 map. Under a
    // software rasteriser the two save a tenth of the frame.
    p.view->Renderer().ShadowMapSize = 512;
    p.view->Renderer().HardShadowsOnly = true;
    p.input = std::make_unique<engine::PageInput>(game.Input(), options.canvas);
    p.previousHaptics = engine::Haptics::SetCurrent(&p.haptics);
    p.attached = true;
    return shell;
}

WebShell::~WebShell() {
    Parts& p = *_parts;
    if (p.attached) {
        engine::Haptics::SetCurrent(p.previousHaptics);
    }
    p.input.reset();
    p.view.reset();
    p.context.reset();
}

int WebShell::Width() const {
    return engine::Screen::Width();
}

int WebShell::Height() const {
    return engine::Screen::Height();
}

float WebShell::Dpi() const {
    return engine::Screen::Dpi();
}

float WebShell::RenderScale() const {
    return _parts->context->RenderScale();
}

double WebShell::DevicePixelRatio() const {
    return _parts->context->DevicePixelRatio();
}

void WebShell::SetRenderScale(float renderScale) {
    engine::gles3::WebGlContext& context = *_parts->context;
    context.SetRenderScale(renderScale);
    context.PollEvents();
    const glm::ivec2 size = glm::max(context.DrawableSize(), glm::ivec2(1));
    engine::Screen::Set(size.x, size.y, PageDpi(context.DevicePixelRatio() * context.RenderScale()));
}

} // namespace harvest
