// check-catalogue [CATALOGUE]: every level of the catalogue read, checked and built in memory.
// build-all [--check]: every level of the catalogue and every tier table rebuilt.
#include "tools/Author.h"
#include "tools/Commands.h"
#include "tools/LevelFile.h"

#include "engine/data/Document.h"
#include "engine/data/Files.h"
#include "game/ui/LevelCompletedUI.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>

namespace HarvestAuthor {
namespace {

namespace fs = std::filesystem;
using engine::data::PathUnder;

constexpr const char* CATALOGUE_FILE = "assets/levels/catalogue.json";
constexpr const char* TIERS_FOLDER = "assets/tiers";
constexpr const char* ARM_FILE = "assets/arm/arm.json";
constexpr const char* LENGTH_TABLE_FILE = "assets/tiers/length.json";
constexpr const char* GAME_FILE = "assets/game.json";
constexpr const char* COLLECTABLES_FILE = "assets/field/collectables.json";

// What decides whether a level can be completed: how far the saw reaches (a tree is in reach
// within pieceLength x pieces + 0.6 x the blade's collider radius of the arm's base, the longest
// arm being the length table's last tier), how far to the side the target may go, and how far
// from where it is thrown out a collectable may come to rest.
struct Reach {
    float pieceLength = 1.0f;
    float bladeRadius = 0.0f;
    float longestArm = 0.0f;  // pieces
    float targetSide = 0.0f;  // the largest |x| the steering target may take
    float landsWithin = 0.0f; // of the tree (or the blade on grass) that threw it out
    float BladeEdge() const { return 0.6f * bladeRadius; }
    float Longest() const { return pieceLength * longestArm + BladeEdge(); }
    float Of(float pieces) const { return pieceLength * pieces + BladeEdge(); }

    // What a grass level's player can pay for: the length table's tiers (price, pieces), the
    // money a grass bundle is worth where its level does not say (the regular collectable's) and
    // the carpet's blades.
    std::vector<std::pair<int, float>> lengthTiers;
    int bundleValue = 0;
    int grassParticles = 0;
};

bool ReadReach(const std::string& root, Reach& reach, Console& console) {
    bool ok = true;
    auto read = [&](const char* file, auto&& take) {
        engine::data::Document document = engine::data::Document::Load(PathUnder(root, file));
        take(document.Root());
        for (const std::string& fault : document.Errors()) {
            fmt::print(console.err, "{}\n", fault);
        }
        ok = document.Ok() && ok;
    };
    read(ARM_FILE, [&](const engine::data::Node& arm) {
        reach.pieceLength = arm["arm"]["pieceLength"].Float(0.01f, 100.0f);
        reach.bladeRadius = arm["sawBlade"]["colliderRadius"].Float(0.0f, 100.0f);
    });
    read(LENGTH_TABLE_FILE, [&](const engine::data::Node& table) {
        const engine::data::Node tiers = table["tiers"];
        const std::size_t count = tiers.IsArray() ? tiers.Size() : 0;
        reach.longestArm =
            count > 0 ? tiers[count - 1]["value"].Float(0.0f, 1000.0f) : tiers[0]["value"].Float();
        reach.lengthTiers.clear();
        for (std::size_t i = 0; i < count; ++i) {
            reach.lengthTiers.emplace_back(tiers[i]["price"].Int(0, std::numeric_limits<int>::max()),
                                           tiers[i]["value"].Float(0.0f, 1000.0f));
        }
    });
    read(GAME_FILE, [&](const engine::data::Node& game) {
        const engine::data::Node clamp = game["target"]["xClamp"];
        reach.targetSide = std::min(std::abs(clamp[0].Float(-1000.0f, 1000.0f)),
                                    std::abs(clamp[1].Float(-1000.0f, 1000.0f)));
        reach.grassParticles = game["grass"]["particles"].Int(1, std::numeric_limits<int>::max());
    });
    read(COLLECTABLES_FILE, [&](const engine::data::Node& collectables) {
        reach.landsWithin = collectables["landsWithin"].Float(0.0f, 100.0f);
        for (const engine::data::Node kind : collectables["collectables"]) {
            if (kind.String("type", "") == "Regular") { // the grass field's bundles
                reach.bundleValue = kind["value"].Int(0, std::numeric_limits<int>::max());
            }
        }
    });
    return ok;
}

// Every place the level asks the arm to work, with the collectables' landing spots around it:
// each tree's, and on a grass level the carpet's (its bundles are made under the blade). Returns
// the faults; `farthest` is set to the farthest such spot from the arm's base.
std::vector<std::string> ProveReach(const BuiltLevel& level, const Reach& reach, float baseX, float baseZ,
                                    float& farthest) {
    std::vector<std::string> faults;
    farthest = 0.0f;
    auto spot = [&](float x, float z, const char* what) {
        // The landing circle's farthest point from the base, and its farthest to the side.
        const float out = std::hypot(x - baseX, z - baseZ) + reach.landsWithin;
        const float side = std::abs(x) + reach.landsWithin;
        farthest = std::max(farthest, out);
        if (out > reach.Longest() + 1e-4f) {
            faults.push_back(
                fmt::format("{} at ({:g}, {:g}): its collectables may land {:.2f} from the arm's base, "
                            "beyond the longest arm's reach of {:.2f}",
                            what, x, z, out, reach.Longest()));
        } else if (side > reach.targetSide + reach.BladeEdge() + 1e-4f) {
            faults.push_back(
                fmt::format("{} at ({:g}, {:g}): its collectables may land {:.2f} to the side, beyond "
                            "the {:.2f} the tool reaches",
                            what, x, z, side, reach.targetSide + reach.BladeEdge()));
        }
    };
    for (const auto& [x, z] : level.treePositions) {
        spot(x, z, "the tree");
    }
    if (level.grassMoney > 0) {
        // The carpet covers the layout: x across its rows (centred), z from 0 over its columns.
        const float half = static_cast<float>(level.rows) * 0.5f;
        const float depth = static_cast<float>(level.columns);
        for (const float x : {-half, half}) {
            for (const float z : {0.0f, depth}) {
                spot(x, z, "the grass carpet's corner");
            }
        }
    }
    return faults;
}

// The share of a grass level's carpet (x across its rows, centred; z from 0 over its columns)
// within `reach` of the arm's base: the blades lie evenly over it, so this is the share of its
// bundles the saw can make there. Sampled on a fine grid.
float CarpetShareInReach(const BuiltLevel& level, float reach, float baseX, float baseZ) {
    constexpr int STEPS = 200;
    const float width = static_cast<float>(level.rows);
    const float depth = static_cast<float>(level.columns);
    int inside = 0;
    for (int i = 0; i < STEPS; ++i) {
        const float x = -width * 0.5f + width * (static_cast<float>(i) + 0.5f) / STEPS;
        for (int j = 0; j < STEPS; ++j) {
            const float z = depth * (static_cast<float>(j) + 0.5f) / STEPS;
            inside += std::hypot(x - baseX, z - baseZ) <= reach ? 1 : 0;
        }
    }
    return static_cast<float>(inside) / (STEPS * STEPS);
}

// The money one of a grass level's bundles is worth: its own value, or the regular collectable's.
int BundleValue(const BuiltLevel& level, const Reach& reach) {
    return level.grassBundleValue > 0 ? level.grassBundleValue : reach.bundleValue;
}

// A grass level keeps what was mowed across its cycles and keeps the tiers when it is completed,
// so a player who has mowed all its arm reaches and cannot pay for more length would be stuck on
// it for ever. The proof plays the poorest player who can arrive: the previous level's completing
// cycle collected that level's whole field (a level completes only when all of its money is in),
// and its completion paid the reward; a player who arrives at the first level of the catalogue, or
// after another grass level, may hold no more than the reward. From tier 0 (the completion before
// cleared the tiers) it mows all it reaches, buys every length tier it can pay for, and repeats;
// it must come to the tier whose reach covers the carpet's far corner. `arrival` is what it
// arrives with; the result is a fault, or empty with `pieces` the length that covers the carpet.
std::string ProveGrassCanBePaidFor(const BuiltLevel& level, const Reach& reach, float baseX, float baseZ,
                                   int arrival, float& pieces) {
    float corner = 0.0f;
    const float half = static_cast<float>(level.rows) * 0.5f;
    for (const float x : {-half, half}) {
        corner = std::max(corner, std::hypot(x - baseX, static_cast<float>(level.columns) - baseZ));
    }
    const int perBundle = std::max(1, reach.grassParticles / std::max(1, level.grassMoney));
    const int bundleValue = BundleValue(level, reach);
    long long money = arrival;
    int bundles = 0;
    std::size_t tier = 0;
    for (;;) {
        pieces = reach.lengthTiers.empty() ? 0.0f : reach.lengthTiers[tier].second;
        if (reach.Of(pieces) + 1e-4f >= corner) {
            return {};
        }
        // The bundles of the blades in reach (as the controller counts them: one a share of
        // blades cut, never more than the carpet holds).
        const int cut = static_cast<int>(CarpetShareInReach(level, reach.Of(pieces), baseX, baseZ) *
                                         static_cast<float>(reach.grassParticles));
        const int made = std::min(level.grassMoney, cut / perBundle);
        money += static_cast<long long>(made - bundles) * bundleValue;
        bundles = made;
        const std::size_t before = tier;
        while (tier + 1 < reach.lengthTiers.size() && money >= reach.lengthTiers[tier + 1].first) {
            money -= reach.lengthTiers[++tier].first;
        }
        if (tier == before) {
            return fmt::format(
                "a player who arrives with {} and mows all that {:g} pieces reach ({} of the {} "
                "bundles) holds {}, short of the {} the next length tier costs, and the carpet's far "
                "corner is {:.2f} from the arm's base: it could never complete the level",
                arrival, pieces, bundles, level.grassMoney, money,
                tier + 1 < reach.lengthTiers.size() ? reach.lengthTiers[tier + 1].first : 0, corner);
        }
    }
}

// A whole finite number in `text`, nothing before or after it.
bool ParseNumber(std::string_view text, float& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts "inf" and "nan", which isfinite turns away, and stops early on "2x",
    // which the pointer test turns away. `value` may have been overwritten even when the result is
    // false.
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(value);
}

// "--arm-base X,Z": the arm's base in the field's own coordinates.
bool ReadArmBase(const CommandLine& line, float& x, float& z, Console& console) {
    // Without the option, x and z keep the values the caller put in them, which serve as the
    // defaults.
    const auto found = line.values.find("arm-base");
    if (found == line.values.end()) {
        return true;
    }
    const std::string_view text = found->second;
    // The first comma splits the text: "1.5,-2" gives 1.5 and -2, while "1,2,3" leaves "2,3" for z
    // and is refused. Spaces are not skipped, so "1, 2" is refused too.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || !ParseNumber(text.substr(0, comma), x) ||
        !ParseNumber(text.substr(comma + 1), z)) {
        console.usageFault =
            fmt::format("check-catalogue: --arm-base: expected two numbers X,Z, found \"{}\"", text);
        return false;
    }
    return true;
}

std::string Describe(const BuiltLevel& level, const Reach& reach, float baseX, float baseZ) {
    std::string kinds;
    for (const auto& [name, count] : level.kinds) {
        kinds += fmt::format("{}{} {}", kinds.empty() ? "" : ", ", name, count);
    }
    std::string text = fmt::format("{} x {}, {} trees", level.rows, level.columns, level.trees);
    if (level.trees > 0) {
        text += fmt::format(" ({}), {} collectables worth {}", kinds, level.collectables, level.income);
    }
    text += fmt::format(", {}{}", level.startUpMood, level.forceSawBlade ? " on every cycle" : "");
    if (level.grassMoney > 0) {
        text +=
            fmt::format(", grass worth {} money bundles of {}", level.grassMoney, BundleValue(level, reach));
    }
    for (const auto& [member, rate] : level.drain) {
        text += fmt::format(", {} {:g}", member, rate);
    }
    float farthest = 0.0f;
    for (const auto& [x, z] : level.treePositions) {
        farthest = std::max(farthest, std::hypot(x - baseX, z - baseZ));
    }
    if (level.trees > 0) {
        const float needed = (farthest - reach.BladeEdge()) / reach.pieceLength;
        text += fmt::format("; farthest tree {:.2f} from the arm base: {} pieces reach it", farthest,
                            std::max(0, static_cast<int>(std::ceil(needed))));
    }
    float spots = 0.0f;
    if (ProveReach(level, reach, baseX, baseZ, spots).empty()) {
        text += fmt::format("; every landing spot within {:.2f}, the longest arm reaches {:.2f}", spots,
                            reach.Longest());
    }
    return text;
}

// The tier tables under the root, by name.
std::vector<std::string> TierTables(const std::string& root) {
    std::vector<std::string> tables;
    std::error_code ec;
    const fs::path folder = PathUnder(root, TIERS_FOLDER);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") {
            tables.push_back(entry.path().string());
        }
    }
    std::sort(tables.begin(), tables.end());
    return tables;
}

std::function<void(const std::string&)>& StepHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

void Step(const std::string& step) {
    if (StepHook()) {
        StepHook()(step);
    }
}

// `text` into `path` and onto the disk, without replacing anything.
bool WriteTemporary(const std::string& path, const std::string& text, Console& console) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
                   std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    if (file && std::fclose(file) != 0) {
        written = false;
    }
    if (!written) {
        fmt::print(console.err, "{}: cannot write the file: {}\n", path, std::strerror(errno));
        std::remove(path.c_str());
    }
    return written;
}

// What an earlier build-all left when it was stopped. With a journal it had begun replacing the
// set: the replacements it names are finished (each one's new text is on the disk, next to its
// file). Without one it had not: its temporaries are removed and the old set stays. Either way the
// set is then all old or all new. False when the journal cannot be read or a replacement fails.
bool FinishOrForgetInterruptedBuild(const std::string& root, const std::vector<std::string>& outputs,
                                    Console& console) {
    const std::string journal = PathUnder(root, BUILD_JOURNAL);
    std::error_code ec;
    if (fs::exists(journal, ec)) {
        engine::data::Document document = engine::data::Document::Load(journal);
        const std::vector<std::string> files = document.Root()["replacing"].Strings();
        if (!document.Ok()) {
            fmt::print(console.err, "{}\n", document.FirstError());
            return false;
        }
        int finished = 0;
        for (const std::string& file : files) {
            const std::string path = PathUnder(root, file);
            if (fs::exists(path + ".tmp", ec)) {
                fs::rename(path + ".tmp", path, ec);
                if (ec) {
                    fmt::print(console.err, "{}: cannot replace the file: {}\n", path, ec.message());
                    return false;
                }
                ++finished;
            }
        }
        fs::remove(journal, ec);
        fmt::print(console.out, "build-all: finished the {} replacements an interrupted build-all had left\n",
                   finished);
        return true;
    }
    for (const std::string& path : outputs) {
        if (fs::exists(path + ".tmp", ec)) {
            fs::remove(path + ".tmp", ec);
            fmt::print(console.out, "build-all: removed {}.tmp, left by an interrupted build\n", path);
        }
    }
    return true;
}

// Replaces the changed files as one set: every new text is first written next to its file
// ("FILE.tmp", on the disk); then the journal naming them is put in place, from which moment the
// set counts as new; then each is renamed over its file and the journal removed. Stopped before
// the journal, the old set stands; after it, the next build-all finishes the renames.
bool ReplaceSet(const std::string& root, const std::vector<std::pair<std::string, std::string>>& files,
                Console& console) {
    if (files.empty()) {
        return true;
    }
    nlohmann::ordered_json replacing = nlohmann::ordered_json::array();
    for (const auto& [path, text] : files) {
        if (!WriteTemporary(path + ".tmp", text, console)) {
            for (const auto& [written, unused] : files) {
                std::remove((written + ".tmp").c_str());
            }
            return false;
        }
        Step("temporary " + path);
        replacing.push_back(fs::path(path).lexically_relative(root.empty() ? "." : root).generic_string());
    }
    const std::string journal = PathUnder(root, BUILD_JOURNAL);
    if (!WriteDataFile(journal, WriteJson({{"replacing", replacing}}), console)) {
        for (const auto& [path, unused] : files) {
            std::remove((path + ".tmp").c_str());
        }
        return false;
    }
    Step("journal");
    for (const auto& [path, text] : files) {
        if (std::rename((path + ".tmp").c_str(), path.c_str()) != 0) {
            fmt::print(console.err, "{}: cannot replace the file: {} (the next build-all finishes it)\n",
                       path, std::strerror(errno));
            return false;
        }
        Step("replaced " + path);
    }
    std::remove(journal.c_str());
    return true;
}

} // namespace

void SetBuildStepHook(std::function<void(const std::string& step)> hook) {
    StepHook() = std::move(hook);
}

int CheckCatalogueCommand(const CommandLine& line, Console& console) {
    float baseX = 0.0f;
    float baseZ = -2.0f;
    if (!ReadArmBase(line, baseX, baseZ, console)) {
        return EXIT_USAGE;
    }
    const std::string catalogue =
        line.positional.empty() ? PathUnder(line.root, CATALOGUE_FILE) : line.positional[0];
    std::vector<CatalogueEntry> entries;
    Reach reach;
    const bool catalogueRead = ReadCatalogue(catalogue, entries, console);
    if (!ReadReach(line.root, reach, console) || !catalogueRead) {
        return EXIT_BAD_DATA;
    }
    int problems = 0;
    // The least a player holds on arriving at the next level: the reward, and the whole field of
    // the level just completed unless it was a grass level (whose last cycle may mow little).
    int arrival = 0;
    for (const CatalogueEntry& entry : entries) {
        const std::string path = PathUnder(line.root, entry.file);
        BuiltLevel level;
        const int arrivesWith = arrival;
        arrival = LevelCompletedUI::REWARD_FOR_COMPLETION;
        if (!BuildLevel(path, line.root, level, console)) {
            ++problems;
            continue;
        }
        arrival += level.grassMoney > 0 ? 0 : level.income;
        if (level.text != level.before) {
            fmt::print(console.err,
                       "{}: field: expected the field build-field builds from the layout (run "
                       "harvest-author build-all)\n",
                       path);
            ++problems;
        }
        float farthest = 0.0f;
        for (const std::string& fault : ProveReach(level, reach, baseX, baseZ, farthest)) {
            fmt::print(console.err, "{}: cannot be completed: {}\n", path, fault);
            ++problems;
        }
        std::string paidFor;
        if (level.grassMoney > 0) {
            float pieces = 0.0f;
            const std::string fault = ProveGrassCanBePaidFor(level, reach, baseX, baseZ, arrivesWith, pieces);
            if (!fault.empty()) {
                fmt::print(console.err, "{}: cannot be completed: {}\n", path, fault);
                ++problems;
            } else {
                paidFor = fmt::format("; a player who arrives with {} can pay for the {:g} pieces that "
                                      "mow the whole carpet",
                                      arrivesWith, pieces);
            }
        }
        fmt::print(console.out, "{} ({}): {}{}\n", path, entry.environment,
                   Describe(level, reach, baseX, baseZ), paidFor);
    }
    if (problems > 0) {
        fmt::print(console.err, "{}: {} of {} levels have problems\n", catalogue, problems, entries.size());
        return EXIT_BAD_DATA;
    }
    fmt::print(console.out, "{}: {} levels, all good\n", catalogue, entries.size());
    return EXIT_DONE;
}

int BuildAllCommand(const CommandLine& line, Console& console) {
    const bool check = line.Switch("check");
    const std::string catalogue = PathUnder(line.root, CATALOGUE_FILE);
    std::vector<CatalogueEntry> entries;
    if (!ReadCatalogue(catalogue, entries, console)) {
        return EXIT_BAD_DATA;
    }
    // First what a stopped build-all left: its set is made whole (old or new) before anything else.
    {
        std::vector<std::string> outputs = TierTables(line.root);
        for (const CatalogueEntry& entry : entries) {
            outputs.push_back(PathUnder(line.root, entry.file));
        }
        if (!FinishOrForgetInterruptedBuild(line.root, outputs, console)) {
            return EXIT_BAD_DATA;
        }
    }
    // Everything is built first; files are written only when all of it succeeded.
    struct Output {
        std::string path;
        std::string text;
        bool changed;
        std::string summary;
    };
    std::vector<Output> outputs;
    bool ok = true;
    for (const CatalogueEntry& entry : entries) {
        const std::string path = PathUnder(line.root, entry.file);
        BuiltLevel level;
        if (!BuildLevel(path, line.root, level, console)) {
            ok = false;
            continue;
        }
        outputs.push_back({path, level.text, level.text != level.before,
                           fmt::format("{}: built {} x {} blocks, {} of them trees", path, level.rows,
                                       level.columns, level.trees)});
    }
    for (const std::string& path : TierTables(line.root)) {
        CommandLine tiers;
        tiers.command = "tiers";
        tiers.positional = {path};
        tiers.root = line.root;
        std::string before;
        Output output{path, {}, false, {}};
        if (!ReadLevelFile(path, before, console) ||
            GenerateTierTable(tiers, console, output.text, output.summary) != EXIT_DONE) {
            ok = false;
            continue;
        }
        output.changed = output.text != before;
        outputs.push_back(std::move(output));
    }
    if (!ok) {
        fmt::print(console.err, "build-all: nothing was written\n");
        return EXIT_BAD_DATA;
    }

    int changed = 0;
    std::vector<std::pair<std::string, std::string>> replacements;
    for (const Output& output : outputs) {
        if (!output.changed) {
            continue;
        }
        ++changed;
        if (check) {
            fmt::print(console.err,
                       "{}: expected the file as build-all writes it (run harvest-author "
                       "build-all)\n",
                       output.path);
        } else {
            replacements.emplace_back(output.path, output.text);
        }
    }
    if (!check && !ReplaceSet(line.root, replacements, console)) {
        return EXIT_BAD_DATA;
    }
    if (!check) {
        for (const Output& output : outputs) {
            if (output.changed) {
                fmt::print(console.out, "{}\n", output.summary);
            }
        }
    }
    if (check && changed > 0) {
        fmt::print(console.err, "build-all --check: {} of {} files are not up to date\n", changed,
                   outputs.size());
        return EXIT_BAD_DATA;
    }
    fmt::print(console.out, "build-all: {} levels and {} tier tables, {} {}\n", entries.size(),
               outputs.size() - entries.size(), changed,
               check ? "out of date" : (changed == 1 ? "file rewritten" : "files rewritten"));
    return EXIT_DONE;
}

} // namespace HarvestAuthor
