/*
 * Turns an argument list into one call of an authoring command and an exit code, and holds the
 * file and JSON helpers the commands share. Run picks an entry of the Specs table by name, Parse
 * sorts the remaining arguments into a CommandLine by that entry's rules, and the entry's function
 * pointer does the work. Faults in the command line come back as text, from Parse or in
 * Console::usageFault, and Run prints them with the usage. WriteJson lays out data files through
 * the recursive pair Write and Inline, with IsFlat deciding which of them handles a value.
 */
#include "tools/Author.h"

#include "tools/Commands.h"

#include "engine/data/Files.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <set>

namespace HarvestAuthor {
namespace {

// What each command accepts: its positional arguments and its options (with or without a value).
struct CommandSpec {
    const char* name;
    // Parse accepts a number of positional arguments from minPositional to maxPositional, both
    // ends included.
    std::size_t minPositional;
    std::size_t maxPositional;
    // An option in `valued` must have a value and may be given once; one in `switches` must have
    // none.
    std::set<std::string> valued;
    std::set<std::string> switches;
    int (*run)(const CommandLine&, Console&);
};

// Run knows a command only through its entry here, and Parse refuses an option its entry does not
// name, so a command that starts reading a new option needs it added. "root" is repeated in each
// entry because Parse has no notion of options common to the commands. The table is built on the
// first call and the reference stays good until the program exits.
const std::vector<CommandSpec>& Specs() {
    static const std::vector<CommandSpec> specs = {
        {"build-field", 1, 1, {"root"}, {}, &BuildFieldCommand},
        {"resize", 1, 1, {"root", "rows", "cols"}, {}, &ResizeCommand},
        {"validate-soil", 0, 1, {"root"}, {}, &ValidateSoilCommand},
        {"tiers",
         1,
         1,
         {"root", "count", "start-price", "end-price", "start-value", "end-value", "price-curve",
          "value-curve"},
         {"whole-values", "float-values"},
         &TiersCommand},
        {"check-catalogue", 0, 1, {"root", "arm-base"}, {}, &CheckCatalogueCommand},
        {"build-all", 0, 0, {"root"}, {"check"}, &BuildAllCommand},
    };
    return specs;
}

// Splits `args` after the command by `spec`; a fault is returned as text.
std::optional<std::string> Parse(const CommandSpec& spec, const std::vector<std::string>& args,
                                 CommandLine& line) {
    // Index 0 is the command itself, which Run has already matched.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "--" and anything with a single dash count as positional, so "-x" is taken for a
        // file argument and not for an option.
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0 || arg == "--") {
            line.positional.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2);
        std::optional<std::string> value;
        // The split is at the first '=', so "--root=a=b" gives the name "root" and the value
        // "a=b", and "--root=" gives an empty value rather than a missing one. The value has to be
        // copied out before the name is cut short.
        if (const std::size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (spec.switches.count(name) != 0) {
            if (value) {
                return fmt::format("--{} takes no value", name);
            }
            // A repeated switch only adds a second entry, which changes nothing because Switch
            // looks for one match.
            line.switches.push_back(name);
            continue;
        }
        if (spec.valued.count(name) == 0) {
            return fmt::format("{}: unknown option --{}", spec.name, name);
        }
        if (!value) {
            // An argument starting with "--" is taken for the next option, so `--rows --cols 4`
            // faults on rows. A single dash passes, as in `--arm-base -1,2`, and a value that does
            // start with "--" can be given after '='.
            if (i + 1 >= args.size() || args[i + 1].compare(0, 2, "--") == 0) {
                return fmt::format("--{} needs a value", name);
            }
            value = args[++i];
        }
        // Both spellings end up under the same name, so `--rows 4 --rows=5` is caught too.
        if (line.values.count(name) != 0) {
            return fmt::format("--{} given twice", name);
        }
        line.values[name] = *value;
    }
    if (line.positional.size() < spec.minPositional || line.positional.size() > spec.maxPositional) {
        return fmt::format("{}: expected {} file argument{}", spec.name,
                           spec.minPositional == spec.maxPositional
                               ? std::to_string(spec.minPositional)
                               : fmt::format("{} or {}", spec.minPositional, spec.maxPositional),
                           spec.maxPositional == 1 ? "" : "s");
    }
    // The root passes the same checks as the other options and then leaves `values` for its own
    // field, so a command finds only its own options there. When it is not given, line.root keeps
    // its default.
    if (const auto root = line.values.find("root"); root != line.values.end()) {
        line.root = root->second;
        line.values.erase(root);
    }
    return std::nullopt;
}

bool IsPlain(const nlohmann::ordered_json& value) {
    return !value.is_array() && !value.is_object();
}

// An empty array passes, since all_of holds for an empty range.
bool IsPlainArray(const nlohmann::ordered_json& value) {
    return value.is_array() && std::all_of(value.begin(), value.end(), IsPlain);
}

// Whether `value` is written on one line.
bool IsFlat(const nlohmann::ordered_json& value) {
    if (IsPlain(value) || IsPlainArray(value)) {
        return true;
    }
    if (!value.is_object()) {
        return false;
    }
    // Inside an object, one more level is allowed for arrays of plain values: {"cell": [0, 0, 2],
    // "tree": true} is flat. An object holding another object, or an array of arrays such as a
    // layout's rows, is not.
    return std::all_of(value.begin(), value.end(), [](const nlohmann::ordered_json& member) {
        return IsPlain(member) || IsPlainArray(member);
    });
}

// Unlike a compact dump(), this puts a space after each comma and colon, giving [1, 2] and not
// [1,2].
std::string Inline(const nlohmann::ordered_json& value) {
    if (IsPlain(value)) {
        return value.dump();
    }
    std::string text = value.is_array() ? "[" : "{";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        text += first ? "" : ", ";
        first = false;
        if (value.is_object()) {
            // The key goes through dump() to be quoted and escaped as a JSON string.
            text += nlohmann::ordered_json(it.key()).dump() + ": ";
        }
        text += Inline(*it);
    }
    return text + (value.is_array() ? "]" : "}");
}

// Appends `value` at the current end of `text`, so the caller has already written the indent and
// key before it. `depth` is the nesting of `value` itself: its members are indented by (depth + 1)
// * 2 spaces and its closing bracket by depth * 2. In a level file, "field" stands at 2 spaces,
// its "blocks" at 4 and each block at 6.
void Write(const nlohmann::ordered_json& value, int depth, std::string& text) {
    if (IsFlat(value) || value.empty()) {
        text += Inline(value);
        return;
    }
    const std::string inner(static_cast<std::size_t>(depth + 1) * 2, ' ');
    text += value.is_array() ? "[\n" : "{\n";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        // The separator goes before each member but the first, which leaves no trailing comma.
        text += first ? "" : ",\n";
        first = false;
        text += inner;
        if (value.is_object()) {
            text += nlohmann::ordered_json(it.key()).dump() + ": ";
        }
        Write(*it, depth + 1, text);
    }
    text += "\n" + std::string(static_cast<std::size_t>(depth) * 2, ' ') + (value.is_array() ? "]" : "}");
}

} // namespace

// check-catalogue and build-all compare whole texts, the closing newline included, so a change of
// spacing here makes stored level files count as out of date.
std::string WriteJson(const nlohmann::ordered_json& value) {
    std::string text;
    Write(value, 0, text);
    return text + "\n";
}

std::string Usage() {
    return R"(usage: harvest-author COMMAND [ARGUMENTS] [--root DIR]

Commands:
  build-field LEVEL.json
      Checks the level's members (see check-catalogue) and builds the level's field from its
      "layout" (and "ground", default the ground template of assets/field/trees.json) with the
      templates of assets/field and assets/soil, and stores the built blocks under "field": rows,
      columns and every block with its cell [row, 0, column], template, tree flag and local
      position. The cells are the field's soil dictionary; the soil pieces' meshes are chosen from
      it when the field is built (this is where the tile map is populated and updated: a level has
      no tile map of its own).
  resize LEVEL.json --rows R --cols C
      Replaces the level's "layout" by a new EMPTY layout of R rows and C columns (every cell
      ground) and drops its stored "field", which no longer matches; fill the layout, then run
      build-field.
  validate-soil [DIR]
      Reads DIR/dry_soil_rules.json and DIR/wet_soil_rules.json (default DIR: assets/soil),
      validates both rule sets (a rule whose grid is not nine cells would get nine "?" cells)
      and checks all 256 neighbourhoods: each must choose a variant the kind's blocks have, and
      each rule's variant must be chosen by some neighbourhood. Prints every problem.
  tiers OUT.json [--count N] [--start-price P] [--end-price P] [--start-value V]
                 [--end-value V] [--whole-values | --float-values]
                 [--price-curve linear|ease-in-out] [--value-curve linear|ease-in-out]
      Generates an upgrade's tier table and writes OUT.json: {"generator": {...}, "tiers":
      [{"price": P, "value": V}, ...]}. Inputs not given are taken from OUT.json's "generator"
      when the file exists, else the defaults (100 tiers, prices 0 to 9999, values 1 to 1000,
      float values, linear curves). A curve stored in the generator may have any keys
      [time, value, inTangent, outTangent]; the command line offers the two plain shapes.
      A table whose prices fall from one tier to the next is refused.
  check-catalogue [CATALOGUE] [--arm-base X,Z]
      Reads the catalogue (default assets/levels/catalogue.json) and checks every level it lists:
      the file exists, its layout builds, its members are valid ("startUpMood",
      "forceSawBladeMoodOnEachCycle", "grass") and its stored "field" is what build-field makes
      of the layout. Prints one line per level: size, trees by template, collectables and their
      worth, start-up mode, and how many arm pieces reach its farthest tree from the arm's base
      at X,Z in the field's coordinates (default 0,-2). Writes nothing.
  build-all [--check]
      Rebuilds all content: the field of every level of assets/levels/catalogue.json and every
      tier table in assets/tiers from its stored generator. Files are written only when
      everything built, and only those that changed. With --check nothing is written and every
      file that is not as build-all would write it is named (exit code 1).

Options:
  --root DIR   the folder holding assets/ (default: the current folder)
  --help       this text

Exit codes: 0 done, 1 bad data (nothing was written), 2 bad command line.
)";
}

bool CommandLine::Switch(const std::string& name) const {
    return std::find(switches.begin(), switches.end(), name) != switches.end();
}

bool ParseCount(const std::string& text, long long max, long long& value) {
    long long parsed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    // from_chars reports success on "12x" after reading 12, so the end pointer must be checked as
    // well. A number too large for long long shows up in ec, and the sign test also stops "-0",
    // which would otherwise parse as 0. `value` is written only on success.
    if (text.empty() || text[0] == '-' || text[0] == '+' || ec != std::errc() || ptr != end || parsed > max) {
        return false;
    }
    value = parsed;
    return true;
}

bool ReadLevelFile(const std::string& path, std::string& text, Console& console) {
    std::string error;
    if (!engine::data::ReadFile(path, &text, &error)) {
        console.err << error << "\n";
        return false;
    }
    return true;
}

bool WriteDataFile(const std::string& path, const std::string& text, Console& console) {
    std::string error;
    if (!engine::data::WriteFileAtomically(path, text, &error)) {
        console.err << error << "\n";
        return false;
    }
    return true;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << "harvest-author: no command given\n\n" << Usage();
        return EXIT_USAGE;
    }
    // Help that was asked for goes to `out` with EXIT_DONE, while the same text after a fault goes
    // to `err` with EXIT_USAGE.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << Usage();
        return EXIT_DONE;
    }
    const auto& specs = Specs();
    const auto spec =
        std::find_if(specs.begin(), specs.end(), [&](const CommandSpec& s) { return args[0] == s.name; });
    if (spec == specs.end()) {
        err << fmt::format("harvest-author: unknown command \"{}\"\n\n", args[0]) << Usage();
        return EXIT_USAGE;
    }
    // This comes before parsing, so `resize --help` works although its file argument is missing.
    // It also wins where an option's value would stand, as in `--rows --help`.
    if (std::find(args.begin() + 1, args.end(), "--help") != args.end()) {
        out << Usage();
        return EXIT_DONE;
    }
    CommandLine line;
    line.command = args[0];
    if (const auto fault = Parse(*spec, args, line)) {
        err << "harvest-author: " << *fault << "\n\n" << Usage();
        return EXIT_USAGE;
    }
    Console console{out, err, {}};
    const int code = spec->run(line, console);
    // Some faults only the command can see, such as a malformed --arm-base. It must set usageFault
    // before returning EXIT_USAGE, because that text is printed here.
    if (code == EXIT_USAGE) {
        err << "harvest-author: " << console.usageFault << "\n\n" << Usage();
    }
    return code;
}

} // namespace HarvestAuthor
