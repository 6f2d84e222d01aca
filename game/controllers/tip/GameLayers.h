#pragma once
// GameLayers: the physics layers the scene gives its colliders and the farm checks. A tool is
// recognised by the layer of its collider, never by its component.
namespace Pelloria::Constants {

struct GameLayers {
    static constexpr int FARM_LAND = 6;     // field blocks
    static constexpr int FINS = 7;          // the saw blade's collider; trees are cut by it
    static constexpr int VACUUM = 9;        // the vacuum pipe's collider; collectables are sucked by it
    static constexpr int HUSH_PIPE = 10;    // the water pipe's spray colliders; trees are watered by them
    static constexpr int TREE_VOLUMES = 11; // the trees' trigger volumes, which only the tools touch
    static constexpr int COLLECTABLES = 12; // thrown money, fruit and diamonds
    static constexpr int PLANTS = 13;       // swaying plants; the plant effector bends them
};

} // namespace Pelloria::Constants
