#pragma once
// The commands behind HarvestAuthor::Run, each given its parsed command line.
#include "game/core/LevelFileRules.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace HarvestAuthor {

struct CommandLine {
    std::string command;
    std::vector<std::string> positional;
    std::map<std::string, std::string> values; // --name VALUE or --name=VALUE
    std::vector<std::string> switches;         // --name alone
    std::string root = ".";                    // --root DIR

    bool Has(const std::string& name) const { return values.count(name) != 0; }
    bool Switch(const std::string& name) const;
};

// Where a command reports to. A usage fault names what was wrong; Run adds the usage text.
struct Console {
    std::ostream& out;
    std::ostream& err;
    std::string usageFault; // set by a command that returns EXIT_USAGE
};

// Parses a whole non-negative integer from `text` into `value` (no sign, no fraction, no spaces).
bool ParseCount(const std::string& text, long long max, long long& value);

// Reads a data file for changing it: `text` is the file as it is. Prints the fault and returns
// false when the file cannot be read.
bool ReadLevelFile(const std::string& path, std::string& text, Console& console);
// Replaces `path` atomically with `text`; prints the fault and returns false on failure.
bool WriteDataFile(const std::string& path, const std::string& text, Console& console);

// Where build-all records, while it replaces a set of files, which files are being replaced
// (relative to the root); the game refuses to start while it exists.
inline constexpr const char* BUILD_JOURNAL = Pelloria::Level::LevelFileRules::BUILD_JOURNAL;

// For tests: called after each step of build-all's writing ("temporary PATH", "journal",
// "replaced PATH"), so a test can stop the process at any of them.
void SetBuildStepHook(std::function<void(const std::string& step)> hook);

// The text of a data file: two-space indents, with arrays of plain values and objects of plain
// values (or arrays of them) kept on one line, so layouts read as grids and blocks one a line.
std::string WriteJson(const nlohmann::ordered_json& value);

int BuildFieldCommand(const CommandLine& line, Console& console);
int ResizeCommand(const CommandLine& line, Console& console);
int ValidateSoilCommand(const CommandLine& line, Console& console);
int TiersCommand(const CommandLine& line, Console& console);
int CheckCatalogueCommand(const CommandLine& line, Console& console);
int BuildAllCommand(const CommandLine& line, Console& console);

// The tier table `tiers` would write to line.positional[0], as text, and the line it prints
// (without writing anything). Returns the command's exit code.
int GenerateTierTable(const CommandLine& line, Console& console, std::string& text, std::string& summary);

} // namespace HarvestAuthor
