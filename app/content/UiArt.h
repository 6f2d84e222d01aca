#pragma once
// UiArt: the game's interface pictures, made by code at load (the game ships no art files).
//
//     harvest::content::InstallUiSheet();              // headless too: names, regions, borders
//     ...
//     harvest::content::PaintUiAtlas(renderer);        // with a renderer: the pixels
//
// One atlas holds every sprite: rounded panels with a border and a soft shadow, buttons and pills
// with a lighter top and a darker lip, capsules for gauges, discs and rings for the joystick, a
// soft droplet and a puff for particles, rays for shines, a coin, the icons of the icon font, and
// pictures of the six tree types and the three tools rendered from their own meshes. Shapes are
// painted white (or in their own colours: the coin and the mesh pictures) so an image's colour
// tints them.
//
// The label icons (<sprite=N>): 0 dollar, 1 money (the coin), 2 water drop, 3 tree, 4 gear.
//
// UiArt DOES NOT place anything on screen (the HUD and screens compositions do).
#include "game/controllers/ArmType.h"
#include "game/farm_land/TreeEnums.h"

#include <memory>
#include <string>

namespace engine {
class SpriteSheet;
}
namespace engine::gles3 {
class Gles3Renderer;
}

namespace harvest {
struct SceneAssets;
}

namespace harvest::content {

namespace sprites {
// Shapes.
inline constexpr const char* PANEL = "panel";   // rounded, bordered, soft shadow; nine-sliced
inline constexpr const char* BUTTON = "button"; // rounded with a lighter top and a darker lip
inline constexpr const char* PILL = "pill";     // a round-ended button
inline constexpr const char* BAR = "bar";       // a flat capsule, for gauges and their tracks
inline constexpr const char* CIRCLE = "circle";
inline constexpr const char* RING = "ring"; // the joystick's base: a ring round a faint disc
inline constexpr const char* KNOB = "knob"; // the joystick's handle: a shaded disc
inline constexpr const char* DROPLET = "droplet";
inline constexpr const char* PUFF = "puff";
inline constexpr const char* RAYS = "rays";
inline constexpr const char* GLOW = "glow";
inline constexpr const char* COIN = "coin";
// Icons of the icon font.
inline constexpr const char* GEAR = "icon_gear";
inline constexpr const char* DROP = "icon_drop";
inline constexpr const char* LOCK = "icon_lock";
inline constexpr const char* HAND = "icon_hand";
inline constexpr const char* ARROW_RIGHT = "icon_arrow_right";
inline constexpr const char* ARROW_LEFT = "icon_arrow_left";
inline constexpr const char* ARROW_DOWN = "icon_arrow_down";
inline constexpr const char* ARROW_UP = "icon_arrow_up";
inline constexpr const char* LENGTH = "icon_length";
inline constexpr const char* SIZE = "icon_size";
inline constexpr const char* TREE = "icon_tree";
inline constexpr const char* MONEY = "icon_money";
inline constexpr const char* DOLLAR = "icon_dollar";
inline constexpr const char* CHECK = "icon_check";
inline constexpr const char* CLOSE = "icon_close";
inline constexpr const char* SOUND = "icon_sound";
inline constexpr const char* PHONE = "icon_phone";
inline constexpr const char* WARNING = "icon_warning";
inline constexpr const char* STAR = "icon_star";
inline constexpr const char* PLAY = "icon_play";
inline constexpr const char* LEAF = "icon_leaf";
} // namespace sprites

// The picture of a tree type ("plant_apple"…, the names game.json's report rows use) and of a
// tool ("tool_water", "tool_saw", "tool_vacuum"); empty for None.
std::string TreeIconName(Pelloria::FarmLand::TreeType type);
std::string ToolIconName(Pelloria::Controllers::ArmType tool);

// Declares the atlas: registers its texture (without pixels) and makes its sheet current. Runs
// once; later calls return the same sheet.
std::shared_ptr<const engine::SpriteSheet> InstallUiSheet();

struct AtlasTimes {
    double shapesMs = 0.0; // painted shapes and the icon font's glyphs, on the CPU
    double meshesMs = 0.0; // the tree and tool pictures, rendered and read back
};

// Paints the atlas's pixels: shapes and glyphs on the CPU, the tree and tool pictures rendered
// from their meshes (which must be registered, Look.h) through `renderer`'s context. Needs the
// renderer's context current; call after the templates are registered (the pictures are made
// from their library copies, in the current world) and before the first frame.
AtlasTimes PaintUiAtlas(engine::gles3::Gles3Renderer& renderer, const SceneAssets& assets);

} // namespace harvest::content
