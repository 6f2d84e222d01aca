#pragma once
// LevelFileRules: what a level file and the level catalogue must hold for a level that can be
// played and won. The authoring tool checks them before it writes a level and the game before it
// plays one, with the same words: a fault reads "level.json: JSON path: expected ...".
//
// A level file's members read for its scene:
//   "startUpMood": "Default" | "SawMode" | "VacuumMode"   (absent: "Default")
//   "forceSawBladeMoodOnEachCycle": true | false          (absent: false; true only with "SawMode")
//   "grass": {"moneyAmount": N, "bundleValue": V}         (a grass level only; N from 1 to the limit;
//                                                          V optional, from 1 to its limit; absent:
//                                                          the money template's value)
//   "drain": {"waterPipeRate": r, "sawBladeRate": r,      (absent: the arm's tank rates; each member
//             "vacuumRate": r}                             optional, r from MIN_DRAIN to MAX_DRAIN)
// A level that is not a grass level needs at least one tree block: without trees its cycles
// could only end on an empty tank and the level could never be completed.
//
// The built field ("field": {"rows", "columns", "blocks"}) must be what the layout builds to, in
// the essentials the game depends on: its size within DataLimits, every block on a cell of it
// with a registered template, "tree" true exactly for the tree block templates, each where the
// layout puts it, and every place a finite coordinate within the limit.
//
// LevelFileRules DOES NOT: read files (the caller's document records the faults); build a field.
#include "engine/data/Fwd.h"

#include <string>

namespace Pelloria::Level::LevelFileRules {

// Where harvest-author build-all records the files it is replacing as one set (relative to the
// root). While it exists the set is half replaced: the game refuses to start, and the next
// build-all finishes the replacement.
inline constexpr const char* BUILD_JOURNAL = "assets/.build-all-journal.json";

// The level's own drain rates (units a frame of use, as the arm's tank block): a rate of 0 would
// let a tool work for ever, so a cycle could never end on an empty tank.
inline constexpr float MIN_DRAIN = 0.01f;
inline constexpr float MAX_DRAIN = 10.0f;
inline constexpr const char* DRAIN_MEMBERS[] = {"waterPipeRate", "sawBladeRate", "vacuumRate"};

// Checks the four members above on the level's root. `treeBlocks`: the tree blocks the level
// has, counted in `counted` (its layout for the tool, its built field for the game), where a
// level without trees is reported.
void CheckLevelMembers(const engine::data::Node& root, int treeBlocks, const engine::data::Node& counted);

// Checks a built field against the rules above and, when `layout` holds a readable layout, its
// cells; returns the number of tree blocks (as far as they could be read).
int CheckBuiltField(const engine::data::Node& field, const engine::data::Node& layout);

// Checks the catalogue's "levels": an array of at least one {"environment", "file"}, each
// environment and each file named by one level only (two levels on one environment would play
// the same field).
void CheckCatalogueLevels(const engine::data::Node& levels);

} // namespace Pelloria::Level::LevelFileRules
