#pragma once
// ArmType: the tool the arm's tip carries, shared by the arm, the trees, the tool tips, the tank
// and the tool-swap button.
#include <cstdint>

namespace Pelloria::Controllers {

enum class ArmType : std::int32_t {
    None = 0,
    SawBlade = 1,
    WaterPipe = 2,
    VacuumPipe = 3,
};

} // namespace Pelloria::Controllers
