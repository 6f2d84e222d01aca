#pragma once
// Tier: one row of an upgrade's tier table. Index 0 of a table is owned from the start; buying
// moves one row up and pays that row's price.
#include <cstdint>

struct Tier {
    std::int32_t Price = 0; // money debited when this tier is bought
    float Value = 0;        // arm length, tool size or tank capacity, in the consumer's units

    bool operator==(const Tier&) const = default;
};
