#pragma once
// engine::cli: how the desktop programs read their command lines, on CLI11. Each program declares
// its flags (and commands) on a CLI::App; this module gives them one help layout and one way of
// reporting a bad command line:
//
//     usage: NAME SYNOPSIS
//
//     DESCRIPTION
//
//     Options:
//       --frames N       stop after N frames ...
//
//     Commands:
//       tiers OUT.json [--count N]
//           Generates an upgrade's tier table ...
//
// --help prints that to the output stream and exits with 0; a fault prints "NAME: what was wrong",
// a blank line and the help to the error stream and exits with 2.
//
// A command's description is its argument synopsis, a blank line, then its text; the listing puts
// the synopsis after the command's name and indents the text under it.
//
// engine::cli DOES NOT: exist in the browser build (the page has no command line); print
// anything but help and faults; exit the process (Parse returns the exit code).
#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace engine::cli {

inline constexpr int EXIT_HELP = 0;
inline constexpr int EXIT_USAGE = 2;

// The help layout; Style installs it on an app.
class HelpFormatter final : public CLI::Formatter {
public:
    explicit HelpFormatter(std::string synopsis);

    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override;
    std::string make_usage(const CLI::App* app, std::string name) const override;
    std::string make_subcommand(const CLI::App* sub) const override;
    std::string make_option_opts(const CLI::Option* opt) const override;

private:
    std::string _synopsis;
};

// Gives `app` the layout above (options in a column 19 wide), "-h,--help" described as "show
// this text", the last of a repeated option winning and switches that take no value. Call
// before adding options.
void Style(CLI::App& app, std::string synopsis);

// Parses `args` (without the program's name). Returns nothing when the program should run on,
// else its exit code, having printed the help or the fault.
std::optional<int> Parse(CLI::App& app, std::vector<std::string> args, std::ostream& out, std::ostream& err);
std::optional<int> Parse(CLI::App& app, int argc, const char* const* argv, std::ostream& out,
                         std::ostream& err);

// A fault found after parsing (flags that exclude each other, say), reported the same way.
int Fault(const CLI::App& app, std::string_view fault, std::ostream& err);

// The whole help text of `app` (never of one of its commands).
std::string Help(const CLI::App& app);

// Checks for an option's value, each failing with a message that names the value:
// "takes a whole number from 1 to 40, not '0'".
CLI::Validator WholeNumber(long long low, long long high);
// "needs a file path" for an empty value ("--save=" or "--save ''").
CLI::Validator NotEmpty(std::string what);
// "takes max or real, not 'fast'": one of `names`, listed in the message as `listed`.
CLI::Validator OneOf(std::vector<std::string> names, std::string listed);

} // namespace engine::cli
