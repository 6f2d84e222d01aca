// build-field LEVEL.json: the level's layout built into blocks, stored under "field".
#include "tools/Author.h"
#include "tools/Commands.h"
#include "tools/LevelFile.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

namespace HarvestAuthor {

int BuildFieldCommand(const CommandLine& line, Console& console) {
    const std::string& path = line.positional.front();
    BuiltLevel built;
    if (!BuildLevel(path, line.root, built, console) || !WriteDataFile(path, built.text, console)) {
        return EXIT_BAD_DATA;
    }
    fmt::print(console.out, "{}: built {} x {} blocks, {} of them trees\n", path, built.rows, built.columns,
               built.trees);
    return EXIT_DONE;
}

} // namespace HarvestAuthor
