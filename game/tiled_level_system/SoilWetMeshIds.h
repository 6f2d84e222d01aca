#pragma once
// SoilWetMeshIds: the mesh variants of the wet-soil overlay. The integer value is the mesh id
// that rules and mesh maps exchange; what each variant looks like, and which neighbourhood shows
// it, is described with the rule files in assets/soil/README.md. CreateNew is the placeholder
// first entry of the authoring tool that maintains the list, not a variant.
#include <array>
#include <cstdint>
#include <string_view>

namespace SoilTile {

enum class SoilWetMeshIds : std::int32_t {
    CreateNew = 0,
    Soil_Wet_OP0 = 1,
    Soil_Wet_OP1 = 2,
    Soil_Wet_OP2 = 3,
    Soil_Wet_OP3 = 4,
    Soil_Wet_Fill = 5,
    Soil_Wet_E_OP2 = 6,
    Soil_Wet_c_OP2 = 7,
    Soil_Wet_C_Op3 = 8,
    Soil_Wet_C_OP3_2 = 9,
    Soil_Wet_C_Op3_2_f = 10,
    Soil_Wet_C2_OP2 = 11,
    Soil_Wet_C2_Op3_f = 12,
    Soil_Wet_Fill_C2_e = 13,
    Soil_Wet_Fill_C3 = 14,
    Soil_Wet_Fill_C4 = 15,
};

// The names of SoilWetMeshIds, indexed by value.
inline constexpr std::array<std::string_view, 16> SOIL_WET_MESH_ID_NAMES = {
    "CreateNew",         "Soil_Wet_OP0",       "Soil_Wet_OP1",       "Soil_Wet_OP2",
    "Soil_Wet_OP3",      "Soil_Wet_Fill",      "Soil_Wet_E_OP2",     "Soil_Wet_c_OP2",
    "Soil_Wet_C_Op3",    "Soil_Wet_C_OP3_2",   "Soil_Wet_C_Op3_2_f", "Soil_Wet_C2_OP2",
    "Soil_Wet_C2_Op3_f", "Soil_Wet_Fill_C2_e", "Soil_Wet_Fill_C3",   "Soil_Wet_Fill_C4",
};

} // namespace SoilTile
