#pragma once
// TierTables: the three upgrade tier tables the level scene hands the upgrade manager, read from
// assets/tiers/{length,size,energy}.json (written by the authoring tool's "tiers" command):
//
//     {"generator": {...the inputs it was made from...},
//      "tiers": [{"price": 0, "value": 3}, {"price": 100, "value": 4}, ...]}
//
// The game plays the stored "tiers" as they are and never regenerates them; the generator's
// inputs are kept in the table for the authoring tool only.
//
// DOES: check every tier (a price from 0 to 2,147,483,647, a number for the value; at least one
//   tier) and report "file: JSON path: expected ...".
// DOES NOT: throw; generate a table from defaults when a file is missing (that is a fault).
#include "game/economy/TierData.h"

#include <memory>
#include <string>

namespace harvest {

struct TierTables {
    static constexpr const char* LENGTH_FILE = "assets/tiers/length.json";
    static constexpr const char* SIZE_FILE = "assets/tiers/size.json";
    static constexpr const char* ENERGY_FILE = "assets/tiers/energy.json";

    std::shared_ptr<const TierData> length;
    std::shared_ptr<const TierData> size;
    std::shared_ptr<const TierData> energy;
};

// Reads one table file; nullptr, and its faults appended to *errors, when it is bad.
std::shared_ptr<const TierData> LoadTierTable(const std::string& path, std::vector<std::string>* errors);
// Reads the three files under `root`, stopping at the first bad one; false, and its faults
// appended to *errors, if any is bad.
bool LoadTierTables(const std::string& root, TierTables& tables, std::vector<std::string>* errors);

} // namespace harvest
