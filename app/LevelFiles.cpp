/*
 * Reads the level catalogue, then each level file it names, into a list that reaches the caller
 * only when everything was good. LoadLevelFiles takes the environment and path from each entry;
 * ReadLevel uses that path to load, check and fill in the rest. Faults gather in one document for
 * the catalogue and one per level file, each asked for them after its members are read.
 */
#include "app/LevelFiles.h"

#include "engine/core/Template.h"
#include "engine/data/Document.h"
#include "engine/data/Files.h"
#include "game/core/LevelFileRules.h"
#include "game/utilities/DataLimits.h"

namespace harvest {
namespace {

using engine::data::Node;
using Moods = Pelloria::GameStartUpModeController::GameStartUpMoods;

bool ReadLevel(const std::string& root, LevelFile& level, std::vector<std::string>* errors) {
    engine::data::Document document = engine::data::Document::Load(root + "/" + level.path);
    Node file = document.Root();
    // What the authoring tool refuses the game refuses too: a level that cannot be won, a field
    // beyond the limits or unlike its layout.
    const int trees = Pelloria::Level::LevelFileRules::CheckBuiltField(file["field"], file["layout"]);
    Pelloria::Level::LevelFileRules::CheckLevelMembers(file, trees, file["field"]);
    level.rows = file["field"]["rows"].Int(0, Corvane::Utilities::DataLimits::MAX_FIELD_ROWS);
    level.columns = file["field"]["columns"].Int(0, Corvane::Utilities::DataLimits::MAX_FIELD_COLUMNS);
    if (file.Has("startUpMood")) {
        // The cast takes the position in this list as the enum's value, so the names must stay in
        // the order of GameStartUpMoods: "SawMode" is position 1.
        level.startUpMood =
            static_cast<Moods>(file["startUpMood"].OneOf({"Default", "SawMode", "VacuumMode"}));
    }
    level.forceSawBladeMoodOnEachCycle = file.Bool("forceSawBladeMoodOnEachCycle", false);
    if (file.Has("grass")) {
        level.grass = true;
        level.grassMoneyAmount =
            file["grass"]["moneyAmount"].Int(1, Corvane::Utilities::DataLimits::MAX_GRASS_MONEY);
        if (file["grass"].Has("bundleValue")) {
            level.grassBundleValue =
                file["grass"]["bundleValue"].Int(1, Corvane::Utilities::DataLimits::MAX_GRASS_BUNDLE_VALUE);
        }
    }
    if (file.Has("drain") && file["drain"].IsObject()) {
        using Pelloria::Level::LevelFileRules::MAX_DRAIN;
        using Pelloria::Level::LevelFileRules::MIN_DRAIN;
        const Node drain = file["drain"];
        // Pairs each key with the member it fills. A rate the file leaves out stays an empty
        // optional, not 0, so it can be told apart from one that was set.
        const std::pair<const char*, std::optional<float>*> rates[] = {
            {"waterPipeRate", &level.waterPipeRate},
            {"sawBladeRate", &level.sawBladeRate},
            {"vacuumRate", &level.vacuumRate}};
        for (const auto& [key, rate] : rates) {
            if (drain.Has(key)) {
                *rate = drain[key].Float(MIN_DRAIN, MAX_DRAIN);
            }
        }
    }
    if (!document.Ok()) {
        document.AppendErrorsTo(errors);
        return false;
    }
    std::string read;
    engine::data::ReadFile(root + "/" + level.path, &read);
    level.text = std::move(read);
    return true;
}

} // namespace

bool LoadLevelFiles(const std::string& root, std::vector<LevelFile>& levels,
                    std::vector<std::string>* errors) {
    engine::data::Document catalogue = engine::data::Document::Load(root + "/" + CATALOGUE_FILE);
    const Node list = catalogue.Root()["levels"];
    // The rules are checked only on a catalogue without faults so far; Ok is asked again below
    // because this check and the entries may add some.
    if (catalogue.Ok()) {
        Pelloria::Level::LevelFileRules::CheckCatalogueLevels(list);
    }
    std::vector<LevelFile> read;
    for (Node entry : list) {
        LevelFile level;
        level.environment = entry["environment"].String();
        level.path = entry["file"].String();
        read.push_back(std::move(level));
    }
    if (!catalogue.Ok()) {
        catalogue.AppendErrorsTo(errors);
        return false;
    }
    // Stops at the first bad file, so faults in later files show up only after this one is right;
    // levels is still as the caller passed it.
    for (LevelFile& level : read) {
        if (!ReadLevel(root, level, errors)) {
            return false;
        }
    }
    levels = std::move(read);
    return true;
}

} // namespace harvest
