#pragma once
// Palette: the game's colours, in one place so the field, the trees and the arm read as one
// picture. Bright, saturated and clearly apart in lightness as well as hue, so that every kind
// of thing stays readable on a small phone screen under the one sun light.
#include <glm/glm.hpp>

namespace harvest::content::Palette {

// The farm.
inline constexpr glm::vec4 GRASS{0.49f, 0.78f, 0.31f, 1.0f};       // the ground blocks' turf
inline constexpr glm::vec4 MEADOW{0.30f, 0.60f, 0.30f, 1.0f};      // round the field, a shade deeper
inline constexpr glm::vec4 GRASS_BLADE{0.70f, 0.92f, 0.26f, 1.0f}; // the grass carpet, yellower than turf
inline constexpr glm::vec4 DRY_SOIL{0.72f, 0.50f, 0.30f, 1.0f};    // tilled, sun-dried earth
inline constexpr glm::vec4 WET_SOIL{0.42f, 0.26f, 0.16f, 1.0f};    // watered earth, clearly darker
inline constexpr glm::vec4 MOUND{0.62f, 0.44f, 0.27f, 1.0f};       // the ground that rises after chopping
inline constexpr glm::vec4 TRUNK{0.55f, 0.36f, 0.20f, 1.0f};
inline constexpr glm::vec4 BUSH{0.27f, 0.62f, 0.30f, 1.0f}; // decorative plants

// The fruit of each tree type (the crowns keep the colours the tree data gives them).
inline constexpr glm::vec4 APPLE{0.90f, 0.16f, 0.14f, 1.0f};
inline constexpr glm::vec4 EGGPLANT{0.45f, 0.20f, 0.60f, 1.0f};
inline constexpr glm::vec4 TOMATO{0.98f, 0.33f, 0.16f, 1.0f};
inline constexpr glm::vec4 PEACH{1.00f, 0.66f, 0.44f, 1.0f};
inline constexpr glm::vec4 DIAMOND{0.62f, 0.90f, 1.00f, 1.0f};
inline constexpr glm::vec4 MONEY_LEAF{0.66f, 0.90f, 0.46f, 1.0f}; // banknote green, paler than leaves

// The money case beside the arm.
inline constexpr glm::vec4 CASE_LEATHER{0.50f, 0.30f, 0.16f, 1.0f};
inline constexpr glm::vec4 CASE_TRIM{0.95f, 0.76f, 0.25f, 1.0f};

// The arm.
inline constexpr glm::vec4 ARM_BODY{1.00f, 0.74f, 0.16f, 1.0f};   // the saw arm: machine yellow
inline constexpr glm::vec4 STEEL{0.80f, 0.84f, 0.88f, 1.0f};      // the saw blade
inline constexpr glm::vec4 WATER_HOSE{0.18f, 0.56f, 0.95f, 1.0f}; // the water pipe: garden-hose blue
inline constexpr glm::vec4 WATER{0.45f, 0.80f, 1.00f, 1.0f};
inline constexpr glm::vec4 VACUUM_HOSE{0.94f, 0.36f, 0.30f, 1.0f}; // the vacuum pipe: red
inline constexpr glm::vec4 NOZZLE{1.00f, 0.55f, 0.15f, 1.0f};      // the vacuum nozzle, apart from the base
inline constexpr glm::vec4 BASE{0.36f, 0.40f, 0.48f, 1.0f};        // the housing the arm comes out of
inline constexpr glm::vec4 SPRAY{0.70f, 0.90f, 1.00f, 0.8f};

// The sky behind everything.
inline constexpr glm::vec4 SKY{0.58f, 0.82f, 0.98f, 1.0f};

} // namespace harvest::content::Palette
