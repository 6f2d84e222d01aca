#pragma once
// GameView: the game drawn on a GL context, as both shells (the desktop's and the page's) have
// it: the renderer with the game's meshes, look and interface pictures, the debug panel drawn
// over the interface, and the gate that keeps the game's event system from the touches the
// panel holds.
//
//     auto view = harvest::GameView::Create(game, *context, &errors);  // after engine::Screen is set
//     ... game.Tick(seconds);                                           // draws into the context
//     view.reset();                                                     // before the context and the game
//
// The view adds the renderer, the panel and the gate to the game's engine in that order (after
// the game's input system: the renderer follows the context's size, the panel reads the frame's
// input, then the gate tells the event system whether to) and takes them out when it goes; the
// event system reads touches again then.
//
// GameView DOES NOT: make or own the context, poll its events, feed input (the shells' back
// ends do) or run frames.
#include "engine/render/gles3/Fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class DebugPanelWindow;
}

namespace harvest {

class Game;

class GameView {
public:
    // nullptr, with why appended to `errors`, when the renderer cannot start on `context`. The
    // game and the context must outlive the view.
    static std::unique_ptr<GameView> Create(Game& game, engine::gles3::GlContext& context,
                                            std::vector<std::string>* errors = nullptr);
    ~GameView();
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;

    engine::gles3::Gles3Renderer& Renderer();
    engine::DebugPanelWindow& Panel();

    struct Parts;

private:
    GameView(Game& game, engine::gles3::GlContext& context);

    Game& _game;
    engine::gles3::GlContext& _context;
    std::unique_ptr<Parts> _parts;
};

} // namespace harvest
