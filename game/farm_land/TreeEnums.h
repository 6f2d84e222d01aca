#pragma once
// The farm's shared enumerations: a tree block's life-cycle state, its kind, and the kind of
// collectable it throws out when chopped.
#include <cstdint>

namespace Pelloria::FarmLand {

// Where a tree block is in its life cycle.
enum class TreeState : std::int32_t {
    NotGrown = 0,       // dry soil, no tree; can be watered
    Growing = 1,        // watering has begun and is not complete
    FullyGrown = 2,     // watered; the tree stands (or is still growing visibly) and can be chopped
    Chopped = 3,        // cut down; its collectables lie on the field
    CollectedMoney = 4, // every collectable of the tree has been collected
};

enum class TreeType : std::int32_t {
    None = 0,
    Money = 1,
    Apple = 2,   // sparkles when grown
    Diamond = 3, // sparkles when grown
    Eggplant = 4,
    Tomato = 5,
    Peach = 6,
};

// Which collectable template a tree (or the grass field) throws out.
enum class TreeCollectablesType : std::int32_t {
    Regular = 0, // money bundle
    Fruits = 1,  // gold
    Diamond = 2, // diamond ring
};

// What the collectables of one tree type credited in a cycle.
struct TreeTypeCredit {
    TreeType type = TreeType::None;
    int pieces = 0; // collectables taken
    int money = 0;  // what they credited

    bool operator==(const TreeTypeCredit&) const = default;
};

} // namespace Pelloria::FarmLand
