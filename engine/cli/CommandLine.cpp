/*
 * Turns a program's arguments into either "run on" or an exit code. Style comes first and installs
 * the HelpFormatter that Help later asks for the text; Parse then hands the arguments to CLI11 and
 * turns its exceptions into printed help or a fault. The validators take part through CLI11: an
 * empty string accepts the value, and any other text is the failure message that reaches Fault by
 * way of Parse.
 */
#include "engine/cli/CommandLine.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <sstream>

namespace engine::cli {

namespace {

constexpr std::size_t COLUMN = 19; // where option descriptions start
constexpr const char* COMMAND_INDENT = "      ";

// A text with every line after a line break indented by `indent`.
std::string IndentLines(std::string_view text, std::string_view indent) {
    // Starting with the indent covers the first line, since the loop adds it only after a break:
    // "a\nb" indented by two spaces becomes "  a\n  b".
    std::string out(indent);
    for (const char c : text) {
        out.push_back(c);
        if (c == '\n') {
            out.append(indent);
        }
    }
    return out;
}

} // namespace

HelpFormatter::HelpFormatter(std::string synopsis) : _synopsis(std::move(synopsis)) {
    column_width(COLUMN);
    label("OPTIONS", "options");
}

// The usage line first, then what the program does, its options, its commands and the footer.
std::string HelpFormatter::make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const {
    // Sub mode asks for a command's entry inside its parent's help, so the base class's expanded
    // form is used and no second usage line appears.
    if (mode == CLI::AppFormatMode::Sub) {
        return make_expanded(app);
    }
    std::string text = make_usage(app, std::move(name));
    if (!app->get_description().empty()) {
        text += "\n" + app->get_description() + "\n";
    }
    text += make_groups(app, mode);
    text += make_subcommands(app, mode);
    if (!app->get_footer().empty()) {
        text += "\n" + app->get_footer() + "\n";
    }
    return text;
}

std::string HelpFormatter::make_usage(const CLI::App* app, std::string name) const {
    // The space belongs to the synopsis, so a program without one gets a usage line with no
    // trailing blank.
    return fmt::format("usage: {}{}{}\n", name.empty() ? app->get_name() : name, _synopsis.empty() ? "" : " ",
                       _synopsis);
}

std::string HelpFormatter::make_subcommand(const CLI::App* sub) const {
    const std::string& description = sub->get_description();
    // The first blank line divides the description: "OUT.json\n\nMakes a table" gives the synopsis
    // "OUT.json" and the text "Makes a table". Without a blank line the whole description becomes
    // the synopsis and no text follows.
    const std::size_t split = description.find("\n\n");
    const std::string synopsis = description.substr(0, split);
    std::string text = fmt::format("  {}{}{}\n", sub->get_name(), synopsis.empty() ? "" : " ", synopsis);
    if (split != std::string::npos) {
        // Adding 2 skips both line breaks of the separator.
        text += IndentLines(std::string_view(description).substr(split + 2), COMMAND_INDENT) + "\n";
    }
    return text;
}

// Only the value's name ("--frames N"): defaults and limits are said in the description.
std::string HelpFormatter::make_option_opts(const CLI::Option* opt) const {
    if (!opt->get_option_text().empty()) {
        return " " + opt->get_option_text();
    }
    // A type size of 0 marks a switch, which takes no value and so shows none.
    if (opt->get_type_size() != 0 && !opt->get_type_name().empty()) {
        return " " + opt->get_type_name();
    }
    return {};
}

// CLI11 copies the option defaults into an option as it is added, so options declared before this
// call would keep the previous policy.
void Style(CLI::App& app, std::string synopsis) {
    app.formatter(std::make_shared<HelpFormatter>(std::move(synopsis)));
    app.set_help_flag("-h,--help", "show this text");
    // A flag given twice takes its last value; a switch takes none ("--headless=1" is a fault).
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)->disable_flag_override();
}

std::string Help(const CLI::App& app) {
    return app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
}

int Fault(const CLI::App& app, std::string_view fault, std::ostream& err) {
    fmt::print(err, "{}: {}\n\n{}", app.get_name(), fault, Help(app));
    err.flush();
    return EXIT_USAGE;
}

std::optional<int> Parse(CLI::App& app, std::vector<std::string> args, std::ostream& out, std::ostream& err) {
    std::reverse(args.begin(), args.end()); // CLI11 takes the arguments last first
    // CallForHelp derives from ParseError and has to be caught first; the other way round, --help
    // would be reported as a fault with exit code 2.
    try {
        app.parse(args);
    } catch (const CLI::CallForHelp&) {
        fmt::print(out, "{}", Help(app));
        out.flush();
        return EXIT_HELP;
    } catch (const CLI::ParseError& error) {
        return Fault(app, error.what(), err);
    }
    return std::nullopt;
}

std::optional<int> Parse(CLI::App& app, int argc, const char* const* argv, std::ostream& out,
                         std::ostream& err) {
    // Skips the program's name. With argc 3 this passes argv[1] and argv[2]; with argc 0 the
    // minimum keeps the start from passing the end, giving an empty list.
    return Parse(app, std::vector<std::string>(argv + std::min(argc, 1), argv + argc), out, err);
}

CLI::Validator WholeNumber(long long low, long long high) {
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            long long n = 0;
            const char* end = text.data() + text.size();
            const auto [at, ec] = std::from_chars(text.data(), end, n);
            // from_chars stops at the first character that doesn't fit, so "12x" leaves `at` short
            // of the end and is refused, as are a leading space or plus sign. A number too large
            // for long long sets `ec`. Both limits are themselves allowed.
            if (text.empty() || ec != std::errc() || at != end || n < low || n > high) {
                return fmt::format("takes a whole number from {} to {}, not '{}'", low, high, text);
            }
            return {};
        },
        "");
}

CLI::Validator NotEmpty(std::string what) {
    return CLI::Validator(
        [what](std::string& text) -> std::string { return text.empty() ? "needs " + what : std::string(); },
        "");
}

CLI::Validator OneOf(std::vector<std::string> names, std::string listed) {
    return CLI::Validator(
        [names, listed](std::string& text) -> std::string {
            if (std::find(names.begin(), names.end(), text) != names.end()) {
                return {};
            }
            return fmt::format("takes {}, not '{}'", listed, text);
        },
        "");
}

} // namespace engine::cli
