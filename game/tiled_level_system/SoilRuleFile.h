#pragma once
// SoilRuleFile: reads the soil rule sets from their data files (assets/soil/, described in
// assets/soil/README.md) into SoilRuleSet and SoilWetRuleSet components.
//
//     {
//       "default": "Soil_OP4",
//       "rules": [
//         {"mesh": "Soil_OP1", "transform": "Rotate", "grid": ["?#?", ".?.", "?.?"]},
//         ...
//       ]
//     }
//
// A grid is the 3 x 3 neighbourhood seen from above, the +z row first and x from -1 to +1 in a
// row, so the nine characters follow the neighbour order of BlockRule: "#" a block of the same
// kind (Same), "." no block of the same kind (Diff), "?" not tested (None). "mesh" and "default"
// name a variant of the kind's enumeration (SoilMeshIds, SoilWetMeshIds); "transform" is "Fixed"
// or "Rotate". Rules keep the file's order, which is their priority.
//
// DOES: report every fault as "file: JSON path: expected ...", and fill the rule set only when
//   the whole file was good (a failed read leaves the rule set as it was).
// DOES NOT: throw; check the blocks' mesh maps (the exhaustive soil tests do).
// Fill a rule set before its first use: its rule list is cached then (see SoilTileBase.h).
#include "game/tiled_level_system/SoilRuleSet.h"
#include "game/tiled_level_system/SoilWetRuleSet.h"

#include <string>
#include <string_view>
#include <vector>

namespace SoilTile {

class SoilRuleFile {
public:
    // The rule files, relative to the game's working folder (the repository root).
    static constexpr const char* DRY_SOIL_RULES = "assets/soil/dry_soil_rules.json";
    static constexpr const char* WET_SOIL_RULES = "assets/soil/wet_soil_rules.json";

    // Reads the file at `path` into `set`. Returns whether it was good; if not, and `errors`
    // is given, every fault is appended to it, the first one first.
    static bool Load(const std::string& path, SoilRuleSet& set, std::vector<std::string>* errors = nullptr);
    static bool Load(const std::string& path, SoilWetRuleSet& set,
                     std::vector<std::string>* errors = nullptr);

    // The same for text from elsewhere; `fileName` names it in the messages.
    static bool Parse(std::string_view text, std::string fileName, SoilRuleSet& set,
                      std::vector<std::string>* errors = nullptr);
    static bool Parse(std::string_view text, std::string fileName, SoilWetRuleSet& set,
                      std::vector<std::string>* errors = nullptr);
};

} // namespace SoilTile
