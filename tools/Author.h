#pragma once
// harvest-author: the authoring commands that turn designer-edited data into what the game reads.
//
//   build-field LEVEL.json      builds the level's field from its "layout" and stores the built
//                               blocks (with their cells, the soil dictionary) under "field"
//   resize LEVEL.json --rows R --cols C
//                               gives the level a new empty layout of R rows and C columns
//   validate-soil [DIR]         reads both soil rule files, validates the rule sets and checks
//                               every neighbourhood against them
//   tiers OUT.json [inputs]     generates a tier table and writes it with its inputs
//
// Every command takes --root DIR, the folder the assets/ paths are read from (default "."). Exit
// codes: 0 done, 1 bad data (every fault printed as "file: JSON path: what was expected"), 2 a
// bad command line (usage printed). A command that fails leaves every file as it was; files are
// replaced atomically (engine::data::WriteFileAtomically).
//
// Run DOES NOT throw, and prints only to the streams it is given.
#include <ostream>
#include <string>
#include <vector>

namespace HarvestAuthor {

inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_BAD_DATA = 1;
inline constexpr int EXIT_USAGE = 2;

// The whole usage text, as printed by --help.
std::string Usage();

// Runs one command line (without the program name): `args[0]` is the command.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace HarvestAuthor
