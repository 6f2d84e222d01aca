#pragma once
// SoilMeshIds: the mesh variants of the dry soil patch. The integer value is the mesh id that
// rules and mesh maps exchange; what each variant looks like, and which neighbourhood shows it,
// is described with the rule files in assets/soil/README.md. CreateNew is the placeholder first
// entry of the authoring tool that maintains the list, not a variant.
#include <array>
#include <cstdint>
#include <string_view>

namespace SoilTile {

enum class SoilMeshIds : std::int32_t {
    CreateNew = 0,
    Soil_C1 = 1,
    Soil_C1_OP2 = 2,
    Soil_C1_OP3 = 3,
    Soil_C1_OP3_2 = 4,
    Soil_C2 = 5,
    Soil_C2_OP3 = 6,
    Soil_C3 = 7,
    Soil_C4 = 8,
    Soil_OP0 = 9,
    Soil_OP1 = 10,
    Soil_OP2 = 11,
    Soil_OP2_2 = 12,
    Soil_OP3 = 13,
    Soil_OP4 = 14,
};

// The names of SoilMeshIds, indexed by value.
inline constexpr std::array<std::string_view, 15> SOIL_MESH_ID_NAMES = {
    "CreateNew", "Soil_C1",     "Soil_C1_OP2", "Soil_C1_OP3", "Soil_C1_OP3_2",
    "Soil_C2",   "Soil_C2_OP3", "Soil_C3",     "Soil_C4",     "Soil_OP0",
    "Soil_OP1",  "Soil_OP2",    "Soil_OP2_2",  "Soil_OP3",    "Soil_OP4",
};

} // namespace SoilTile
