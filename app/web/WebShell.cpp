#include "app/web/WebShell.h"

#include "app/LevelScene.h"
#include "app/content/Look.h"
#include "app/content/UiArt.h"
#include "engine/core/Screen.h"
#include "engine/debugpanel/imgui/DebugPanelWindow.h"
#include "engine/haptics/web/WebHaptics.h"
#include "engine/input/web/PageInput.h"
#include "engine/render/gles3/Gles3Renderer.h"
#include "engine/render/gles3/ImGuiPass.h"
#include "engine/render/webgl/WebGlContext.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace harvest {

namespace {

constexpr float kDpiPerCssPixel = 160.0f;

// Keeps the game's touches from the event system while the debug panel holds the pointer; runs
// after the panel has read the frame's input and before the event system's Update.
class PanelGate final : public engine::EngineSystem {
public:
    explicit PanelGate(const engine::DebugPanelWindow& panel) : _panel(panel) {}
    void BeginFrame() override {
        if (engine::EventSystem* events = engine::EventSystem::Current()) {
            events->ReadsInput = !_panel.WantsPointer();
        }
    }

private:
    const engine::DebugPanelWindow& _panel;
};

} // namespace

float PageDpi(double pixelsPerCssPixel) {
    return kDpiPerCssPixel * static_cast<float>(std::max(pixelsPerCssPixel, 0.1));
}

// Destroyed in reverse order: the GL objects before the context they live in.
struct WebShell::Parts {
    std::unique_ptr<engine::gles3::WebGlContext> context;
    std::unique_ptr<engine::gles3::Gles3Renderer> renderer;
    std::unique_ptr<engine::DebugPanelWindow> panel;
    std::unique_ptr<PanelGate> gate;
    std::unique_ptr<engine::gles3::ImGuiPass> imgui;
    std::unique_ptr<engine::PageInput> input;
    engine::WebHaptics haptics;
    engine::Haptics* previousHaptics = nullptr;
    bool attached = false;
};

WebShell::WebShell(Game& game) : _game(game), _parts(std::make_unique<Parts>()) {}

std::unique_ptr<WebShell> WebShell::Create(Game& game, const WebShellOptions& options, std::string* error) {
    auto fail = [error](const std::string& message) {
        if (error) {
            *error = message;
        }
        return nullptr;
    };
    std::unique_ptr<WebShell> shell(new WebShell(game));
    Parts& p = *shell->_parts;
    p.context = engine::gles3::WebGlContext::Create({.canvas = options.canvas, .renderScale = options.renderScale});
    if (!p.context) {
        return fail("this browser has no WebGL 2");
    }
    const glm::ivec2 size = glm::max(p.context->DrawableSize(), glm::ivec2(1));
    engine::Screen::Set(size.x, size.y, PageDpi(p.context->DevicePixelRatio() * p.context->RenderScale()));

    p.renderer = std::make_unique<engine::gles3::Gles3Renderer>(*p.context);
    if (!p.renderer->IsReady()) {
        return fail("the renderer could not start on WebGL 2");
    }
    content::RegisterMeshes(p.renderer->Meshes());
    content::ConfigureRenderer(*p.renderer);
    content::InstallLook(game);
    content::PaintUiAtlas(*p.renderer, game.Assets()); // the interface's pictures, before the first frame

    p.panel = std::make_unique<engine::DebugPanelWindow>();
    p.gate = std::make_unique<PanelGate>(*p.panel);
    p.imgui = std::make_unique<engine::gles3::ImGuiPass>(*p.panel);
    engine::gles3::ImGuiPass* imgui = p.imgui.get();
    p.renderer->AfterUi = [imgui](glm::ivec2 drawn) { imgui->Draw(drawn); };
    p.input = std::make_unique<engine::PageInput>(game.Input(), options.canvas);
    p.previousHaptics = engine::Haptics::SetCurrent(&p.haptics);

    // After the game's input system: the renderer follows the canvas's size, then the panel
    // reads the frame's input, then the gate tells the event system whether to.
    engine::Engine& engine = game.GetEngine();
    engine.AddSystem(*p.renderer);
    engine.AddSystem(*p.panel);
    engine.AddSystem(*p.gate);
    p.attached = true;
    return shell;
}

WebShell::~WebShell() {
    Parts& p = *_parts;
    if (p.attached) {
        engine::Engine& engine = _game.GetEngine();
        engine.RemoveSystem(*p.gate);
        engine.RemoveSystem(*p.panel);
        engine.RemoveSystem(*p.renderer);
        if (engine::EventSystem* events = engine::EventSystem::Current()) {
            events->ReadsInput = true;
        }
        engine::Haptics::SetCurrent(p.previousHaptics);
    }
    p.input.reset();
    if (p.renderer) {
        p.renderer->AfterUi = nullptr;
        p.context->MakeCurrent();
    }
    p.imgui.reset();
    p.gate.reset();
    p.panel.reset();
    p.renderer.reset();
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
