/*
 * Turns a command line into a call of one command function and its result into an exit code. One
 * table describes every command; Parser builds the CLI options from it, and Run parses the
 * arguments, lets Parser copy what was given into a CommandLine, and calls the function the table
 * names. Parsing must come before Chosen and Fill, since both read what the parse left in the
 * Parser. The rest serves the commands: a JSON writer with a fixed layout, a strict count reader,
 * and file helpers that print their own errors.
 */
#include "tools/Author.h"

#include "tools/Commands.h"

#include "engine/cli/CommandLine.h"
#include "engine/data/Files.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace HarvestAuthor {
namespace {

// What each command accepts: its positional arguments and its options (with or without a value),
// and how the help describes it (the synopsis after its name, then what it does).
struct CommandSpec {
    const char* name;
    // Both bounds are inclusive, and Parser::Fill compares them with the number of positional
    // arguments found.
    std::size_t minPositional;
    std::size_t maxPositional;
    // Names in both lists carry no dashes. Parser adds the "--", and Fill stores the bare name, so
    // a command looks its options up without dashes too.
    std::vector<std::string> valued;
    std::vector<std::string> switches;
    // The returned value becomes the exit code. EXIT_USAGE has a second effect: Run then reports
    // the console's usageFault as a command line fault.
    int (*run)(const CommandLine&, Console&);
    const char* synopsis;
    const char* text;
};

// The table is built on the first call and lives until the program ends, so the pointers Chosen
// hands out stay valid. Parser and Run both loop over it, so a new entry here is enough to make a
// command parse, appear in the help and run.
const std::vector<CommandSpec>& Specs() {
    static const std::vector<CommandSpec> specs = {
        {"build-field",
         1,
         1,
         {},
         {},
         &BuildFieldCommand,
         "LEVEL.json",
         R"(Checks the level's members (see check-catalogue) and builds the level's field from its
"layout" (and "ground", default the ground template of assets/field/trees.json) with the
templates of assets/field and assets/soil, and stores the built blocks under "field": rows,
columns and every block with its cell [row, 0, column], template, tree flag and local
position. The cells are the field's soil dictionary; the soil pieces' meshes are chosen from
it when the field is built (this is where the tile map is populated and updated: a level has
no tile map of its own).)"},
        {"resize",
         1,
         1,
         {"rows", "cols"},
         {},
         &ResizeCommand,
         "LEVEL.json --rows R --cols C",
         R"(Replaces the level's "layout" by a new EMPTY layout of R rows and C columns (every cell
ground) and drops its stored "field", which no longer matches; fill the layout, then run
build-field.)"},
        {"validate-soil",
         0,
         1,
         {},
         {},
         &ValidateSoilCommand,
         "[DIR]",
         R"(Reads DIR/dry_soil_rules.json and DIR/wet_soil_rules.json (default DIR: assets/soil),
validates both rule sets (a rule whose grid is not nine cells would get nine "?" cells)
and checks all 256 neighbourhoods: each must choose a variant the kind's blocks have, and
each rule's variant must be chosen by some neighbourhood. Prints every problem.)"},
        {"tiers",
         1,
         1,
         {"count", "start-price", "end-price", "start-value", "end-value", "price-curve", "value-curve"},
         {"whole-values", "float-values"},
         &TiersCommand,
         "OUT.json [--count N] [--start-price P] [--end-price P] [--start-value V]\n"
         "                 [--end-value V] [--whole-values | --float-values]\n"
         "                 [--price-curve linear|ease-in-out] [--value-curve linear|ease-in-out]",
         R"(Generates an upgrade's tier table and writes OUT.json: {"generator": {...}, "tiers":
[{"price": P, "value": V}, ...]}. Inputs not given are taken from OUT.json's "generator"
when the file exists, else the defaults (100 tiers, prices 0 to 9999, values 1 to 1000,
float values, linear curves). A curve stored in the generator may have any keys
[time, value, inTangent, outTangent]; the command line offers the two plain shapes.
A table whose prices fall from one tier to the next is refused.)"},
        {"check-catalogue",
         0,
         1,
         {"arm-base"},
         {},
         &CheckCatalogueCommand,
         "[CATALOGUE] [--arm-base X,Z]",
         R"(Reads the catalogue (default assets/levels/catalogue.json) and checks every level it lists:
the file exists, its layout builds, its members are valid ("startUpMood",
"forceSawBladeMoodOnEachCycle", "grass") and its stored "field" is what build-field makes
of the layout. Prints one line per level: size, trees by template, collectables and their
worth, start-up mode, and how many arm pieces reach its farthest tree from the arm's base
at X,Z in the field's coordinates (default 0,-2). Writes nothing.)"},
        {"build-all",
         0,
         0,
         {},
         {"check"},
         &BuildAllCommand,
         "[--check]",
         R"(Rebuilds all content: the field of every level of assets/levels/catalogue.json and every
tier table in assets/tiers from its stored generator. Files are written only when
everything built, and only those that changed. With --check nothing is written and every
file that is not as build-all would write it is named (exit code 1).)"},
    };
    return specs;
}

// The tool's command line: every command with its options, and --root for all of them (given
// before or after the command). Its members receive what the parse finds.
struct Parser {
    CLI::App app{"", "harvest-author"};
    // The app's options write straight into root and positional, and every command's options share
    // these two variables. A Parser must therefore stay where it was constructed while its app is
    // in use.
    std::string root = ".";
    std::vector<std::string> positional;
    struct Given {
        std::string name; // without the dashes
        // Owned by the app; it is only read here, after the parse, to see whether and with what
        // the option was given.
        CLI::Option* option;
        bool isSwitch;
    };
    // Holds the options of all commands together. Only one command can be chosen, so after a parse
    // only that command's entries have a count above zero.
    std::vector<Given> options;

    Parser() {
        engine::cli::Style(app, "COMMAND [ARGUMENTS] [--root DIR]");
        app.footer("Exit codes: 0 done, 1 bad data (nothing was written), 2 bad command line.");
        const char* rootHelp = "the folder holding assets/ (default: the current folder)";
        app.add_option("--root", root, rootHelp)->type_name("DIR")->check(engine::cli::NotEmpty("a folder"));
        // Exactly one command must be given. Chosen's result is used without a null check in Run
        // because of this.
        app.require_subcommand(1);
        // An option's value is never the next option: "--count --root DIR" lacks the count.
        const CLI::Validator value(
            [](std::string& text) -> std::string {
                // rfind with position 0 can match only at the start, so this is a prefix test. An
                // empty result means the value is accepted. A single dash passes, so a negative
                // number such as "-2,3" is not refused here.
                return text.rfind("--", 0) == 0 ? fmt::format("needs a value, not '{}'", text)
                                                : std::string();
            },
            "");
        for (const CommandSpec& spec : Specs()) {
            CLI::App* command =
                app.add_subcommand(spec.name, fmt::format("{}\n\n{}", spec.synopsis, spec.text));
            command->group("Commands");
            command->add_option("--root", root, rootHelp)
                ->type_name("DIR")
                ->check(engine::cli::NotEmpty("a folder"));
            // Counted after the parse, so that a wrong count is said as the command's fault.
            command->add_option("files", positional)->expected(0, CLI::detail::expected_max_vector_size);
            for (const std::string& name : spec.valued) {
                options.push_back(
                    {name, command->add_option("--" + name)->type_name("VALUE")->check(value), false});
            }
            for (const std::string& name : spec.switches) {
                options.push_back({name, command->add_flag("--" + name), true});
            }
        }
    }

    // Gives null when no command was parsed, which is the case before a parse.
    const CommandSpec* Chosen() const {
        for (const CommandSpec& spec : Specs()) {
            if (app.got_subcommand(spec.name)) {
                return &spec;
            }
        }
        return nullptr;
    }

    // What the chosen command was given; a fault (a wrong count of files) as text.
    std::optional<std::string> Fill(const CommandSpec& spec, CommandLine& line) const {
        line.command = spec.name;
        line.positional = positional;
        line.root = root;
        for (const Given& given : options) {
            // Options that were not given leave no entry at all, so a command can tell a missing
            // value from a given one. The skip also guarantees that results() below has an element
            // for back() to return.
            if (given.option->count() == 0) {
                continue;
            }
            if (given.isSwitch) {
                line.switches.push_back(given.name);
            } else {
                line.values[given.name] = given.option->results().back();
            }
        }
        if (line.positional.size() < spec.minPositional || line.positional.size() > spec.maxPositional) {
            return fmt::format("{}: expected {} file argument{}", spec.name,
                               spec.minPositional == spec.maxPositional
                                   ? std::to_string(spec.minPositional)
                                   : fmt::format("{} or {}", spec.minPositional, spec.maxPositional),
                               spec.maxPositional == 1 ? "" : "s");
        }
        return std::nullopt;
    }
};

// True for strings, numbers, booleans and null.
bool IsPlain(const nlohmann::ordered_json& value) {
    return !value.is_array() && !value.is_object();
}

// An empty array counts as plain, because all_of holds for an empty range.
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
    return std::all_of(value.begin(), value.end(), [](const nlohmann::ordered_json& member) {
        return IsPlain(member) || IsPlainArray(member);
    });
}

// Puts a space after each comma and colon, which a plain dump() leaves out.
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
            // Wrapping the key in a JSON value gives it the quotes and escapes that a string value
            // gets.
            text += nlohmann::ordered_json(it.key()).dump() + ": ";
        }
        text += Inline(*it);
    }
    return text + (value.is_array() ? "]" : "}");
}

// Appends to text from wherever the caller stopped, so the opening bracket follows its key on the
// same line and gets no indent of its own. Depth belongs to the value itself: at depth 1 its
// members are indented by four spaces and its closing bracket by two.
void Write(const nlohmann::ordered_json& value, int depth, std::string& text) {
    if (IsFlat(value) || value.empty()) {
        text += Inline(value);
        return;
    }
    const std::string inner(static_cast<std::size_t>(depth + 1) * 2, ' ');
    text += value.is_array() ? "[\n" : "{\n";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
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

// Members keep the order they have in the ordered_json, and the text ends with one newline.
std::string WriteJson(const nlohmann::ordered_json& value) {
    std::string text;
    Write(value, 0, text);
    return text + "\n";
}

// Builds a Parser only to describe its options; nothing is parsed.
std::string Usage() {
    const Parser parser;
    return engine::cli::Help(parser.app);
}

// Expects the name without dashes, as Fill stores it: "check", not "--check".
bool CommandLine::Switch(const std::string& name) const {
    return std::find(switches.begin(), switches.end(), name) != switches.end();
}

// The whole text must be digits: "12x" fails because reading stops before the end, and a number
// too large for long long fails through ec. Zero is accepted and max is inclusive, so with max 100
// "100" passes and "101" does not. On failure value keeps what it held.
bool ParseCount(const std::string& text, long long max, long long& value) {
    long long parsed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    if (text.empty() || text[0] == '-' || text[0] == '+' || ec != std::errc() || ptr != end || parsed > max) {
        return false;
    }
    value = parsed;
    return true;
}

// Prints the first error itself, so the caller only has to choose an exit code. This relies on
// ReadFile adding at least one error whenever it fails.
bool ReadLevelFile(const std::string& path, std::string& text, Console& console) {
    std::vector<std::string> errors;
    if (!engine::data::ReadFile(path, &text, &errors)) {
        fmt::print(console.err, "{}\n", errors.front());
        return false;
    }
    return true;
}

// Reports failure the way ReadLevelFile does, with the same reliance on a filled error list.
bool WriteDataFile(const std::string& path, const std::string& text, Console& console) {
    std::vector<std::string> errors;
    if (!engine::data::WriteFileAtomically(path, text, &errors)) {
        fmt::print(console.err, "{}\n", errors.front());
        return false;
    }
    return true;
}

// The checks before the parse give an empty line, "help" and a mistyped command their own answers.
// From the parse on, a result with a value means the run is over, and an empty one means there is
// a command to carry out.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Parser parser;
    if (args.empty()) {
        return engine::cli::Fault(parser.app, "no command given", err);
    }
    const bool known = std::any_of(Specs().begin(), Specs().end(),
                                   [&](const CommandSpec& spec) { return args[0] == spec.name; });
    if (args[0] == "help") {
        return *engine::cli::Parse(parser.app, {"--help"}, out, err);
    }
    // A first argument that starts with a dash goes on to the parser, since "--root DIR
    // build-field ..." is a valid order.
    if (!known && args[0].rfind('-', 0) != 0) {
        return engine::cli::Fault(parser.app, fmt::format("unknown command \"{}\"", args[0]), err);
    }
    if (const auto code = engine::cli::Parse(parser.app, args, out, err)) {
        return *code;
    }
    const CommandSpec* spec = parser.Chosen();
    CommandLine line;
    if (const auto fault = parser.Fill(*spec, line)) {
        return engine::cli::Fault(parser.app, *fault, err);
    }
    Console console{out, err, {}};
    const int code = spec->run(line, console);
    // Faults the parser cannot see, such as "--arm-base 0,z", are found by the command. It must
    // set usageFault before returning EXIT_USAGE, because that text is what gets printed here.
    if (code == EXIT_USAGE) {
        return engine::cli::Fault(parser.app, console.usageFault, err);
    }
    return code;
}

} // namespace HarvestAuthor
