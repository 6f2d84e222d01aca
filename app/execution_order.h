#pragma once
// The game's one execution-order table: the order in which the components of the level scene
// (and the objects kept across scene loads) run their creation steps, their starts and their
// per-frame callbacks. Several outcomes of play depend on who subscribes to the level-state
// event first; each entry of the table in execution_order.cpp names the outcome it secures.
//
// Types the table does not list (the engine's own components: canvases, images, colliders,
// particle systems, cameras) run after every listed one, in creation order.
namespace harvest {

// Installs the table (engine::ExecutionOrder). Call before the first scene is composed; calling
// it again sets the same orders.
void InstallExecutionOrder();

} // namespace harvest
