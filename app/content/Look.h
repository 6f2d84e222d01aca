#pragma once
// Look: the game's procedural art, put on top of the composed game.
//
//     auto context = engine::gles3::EglOffscreenContext::Create(540, 960);
//     engine::gles3::Gles3Renderer renderer(*context);
//     harvest::content::RegisterMeshes(renderer.Meshes()); // every mesh the templates name
//     harvest::content::ConfigureRenderer(renderer);       // sky, ambient light, mesh effects
//     harvest::content::InstallLook(*game);                // ApplyLook on every level scene
//
// The templates name their meshes and give their materials the colours their data holds; the
// rest of the look is set here, by object, material and mesh names: the palette's colours on
// the shared materials the data leaves white, each tree type's own trunk, crown and fruit,
// bushes for the decorative plants, tufts for the grass carpet, short trails behind flying
// collectables, and looks for the objects the scene leaves bare (the play area's border planes,
// the floor round the field, the base the arm comes out of).
//
// ApplyLook DOES NOT change what the game does: it only sets meshes, materials, colours, the
// sun's strength, trail lengths, how particles are drawn (and that the water's droplets fall,
// which nothing in play reads), and adds renderer-only objects (never under the arm, whose
// every child is a link of its chain). It may run any number of times; a second run changes
// nothing.
#include "engine/render/gles3/MeshRegistry.h"

#include <string>
#include <vector>

namespace engine {
class World;
}
namespace engine::gles3 {
class Gles3Renderer;
}

namespace harvest {
class Game;
}

namespace harvest::content {

// Registers every procedural mesh (replacing any of the same name). Needs the registry's GL
// context current, as every registry call does.
void RegisterMeshes(engine::gles3::MeshRegistry& registry);
// The names RegisterMeshes registers, in registration order.
std::vector<std::string> MeshNames();

// The shaders of the arm's hoses and of the water inside them (the templates' materials).
inline constexpr const char* HOSE_SHADER = "WaterHose";
inline constexpr const char* WATER_SHADER = "WaterFlow";
// The mesh variant the water is drawn with while it flows (engine/render/MeshVariants.h).
inline constexpr const char* FLOW_BANDS_VARIANT = "FlowBands";
// The shader of the scene transition's cover (the level scene's).
inline constexpr const char* TRANSITION_SHADER = "UI/CircleMask";

// Sets the renderer's sky colour and ambient light to the palette's, and declares what the
// game's shader properties do (engine/render/MeshEffects.h, ImageEffects.h): the trees' growth,
// the plants' sway, the hoses' ripple, the water's flow (a mesh variant of the game's own,
// MeshVariants.h) and the transition's round hole.
void ConfigureRenderer(engine::gles3::Gles3Renderer& renderer);

// Dresses every object of `world` (active or not).
void ApplyLook(engine::World& world);

// Dresses the current world now, and every level scene composed later once its objects have
// woken (a small component of the scene runs ApplyLook at its start).
void InstallLook(Game& game);

} // namespace harvest::content
