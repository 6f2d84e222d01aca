#pragma once
// UpgradeType: the three things the player can buy between cycles (None is no upgrade).
#include <cstdint>

enum class UpgradeType : std::int32_t {
    None = 0,
    Length = 1, // arm length
    Size = 2,   // tool tip size
    Energy = 3, // tank capacity
};
