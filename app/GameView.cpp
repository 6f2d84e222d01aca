/*
 * Puts the renderer, the debug panel and the input gate on a game's engine and takes them off
 * again. Create makes them in Parts, prepares the game's content on the renderer and then adds
 * them to the engine by reference. Parts stays their owner, so the destructor first removes them
 * from the engine and only then frees them, each user before what it refers to.
 */
#include "app/GameView.h"

#include "app/Game.h"
#include "app/content/Look.h"
#include "app/content/UiArt.h"
#include "engine/base/Errors.h"
#include "engine/debugpanel/imgui/DebugPanelWindow.h"
#include "engine/render/gles3/GlContext.h"
#include "engine/render/gles3/Gles3Renderer.h"
#include "engine/render/gles3/ImGuiPass.h"
#include "engine/ui/EventSystem.h"

namespace harvest {

namespace {

// Keeps the game's touches from the event system while the debug panel holds the pointer; runs
// after the panel has read the frame's input and before the event system's Update.
class PanelInputGate final : public engine::EngineSystem {
public:
    explicit PanelInputGate(const engine::DebugPanelWindow& panel) : _panel(panel) {}
    void BeginFrame() override {
        if (engine::EventSystem* events = engine::EventSystem::Current()) {
            // Set both ways on each call, so touches come back in the first frame after the panel
            // lets go of the pointer.
            events->ReadsInput = !_panel.WantsPointer();
        }
    }

private:
    const engine::DebugPanelWindow& _panel;
};

} // namespace

// Destroyed in reverse order: the pass's GL objects before the renderer's.
struct GameView::Parts {
    std::unique_ptr<engine::gles3::Gles3Renderer> renderer;
    std::unique_ptr<engine::DebugPanelWindow> panel;
    std::unique_ptr<PanelInputGate> gate;
    std::unique_ptr<engine::gles3::ImGuiPass> imgui;
    bool attached = false;
};

GameView::GameView(Game& game, engine::gles3::GlContext& context)
    : _game(game), _context(context), _parts(std::make_unique<Parts>()) {}

std::unique_ptr<GameView> GameView::Create(Game& game, engine::gles3::GlContext& context,
                                           std::vector<std::string>* errors) {
    std::unique_ptr<GameView> view(new GameView(game, context));
    Parts& p = *view->_parts;
    p.renderer = std::make_unique<engine::gles3::Gles3Renderer>(context);
    if (!p.renderer->IsReady()) {
        engine::AppendError(errors, "the renderer could not start on this GL context");
        return nullptr;
    }
    content::RegisterMeshes(p.renderer->Meshes());
    content::ConfigureRenderer(*p.renderer);
    content::InstallLook(game);
    content::PaintUiAtlas(*p.renderer, game.Assets()); // the interface's pictures, before the first frame

    p.panel = std::make_unique<engine::DebugPanelWindow>();
    p.gate = std::make_unique<PanelInputGate>(*p.panel);
    p.imgui = std::make_unique<engine::gles3::ImGuiPass>(*p.panel);
    engine::gles3::ImGuiPass* imgui = p.imgui.get();
    // The hook holds a plain pointer to the pass, so the destructor has to clear it before the
    // pass is freed.
    p.renderer->AfterUi = [imgui](glm::ivec2 size) { imgui->Draw(size); };

    engine::Engine& engine = game.GetEngine();
    engine.AddSystem(*p.renderer);
    engine.AddSystem(*p.panel);
    engine.AddSystem(*p.gate);
    // Set only once all three are in the engine; after the early return above it is still false,
    // and the destructor removes nothing.
    p.attached = true;
    return view;
}

GameView::~GameView() {
    Parts& p = *_parts;
    if (p.attached) {
        engine::Engine& engine = _game.GetEngine();
        engine.RemoveSystem(*p.gate);
        engine.RemoveSystem(*p.panel);
        engine.RemoveSystem(*p.renderer);
        // The gate may have left this at false in its last frame, and nothing here would set it
        // back once the gate is gone.
        if (engine::EventSystem* events = engine::EventSystem::Current()) {
            events->ReadsInput = true;
        }
    }
    if (p.renderer) {
        p.renderer->AfterUi = nullptr;
        _context.MakeCurrent(); // the pass's GL objects go with the renderer's context current
    }
    // The pass and the gate were built on a reference to the panel, so both go before it.
    p.imgui.reset();
    p.gate.reset();
    p.panel.reset();
    p.renderer.reset();
}

engine::gles3::Gles3Renderer& GameView::Renderer() {
    return *_parts->renderer;
}

engine::DebugPanelWindow& GameView::Panel() {
    return *_parts->panel;
}

} // namespace harvest
