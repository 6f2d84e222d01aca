/*
 * Loads the level catalogue and then each level file it lists, checking both before anything
 * reaches the caller. LoadLevelFiles collects the entries first; ReadLevel then opens each file,
 * lets CheckField walk the built field, fills in the LevelFile and keeps the raw text for later
 * building. The first file with a fault ends the load, and the caller's list is replaced only
 * after the last file has passed.
 */
#include "app/LevelFiles.h"

#include "engine/core/Template.h"
#include "engine/data/Document.h"
#include "engine/data/Files.h"

namespace harvest {
namespace {

using engine::data::Node;
using Moods = Pelloria::GameStartUpModeController::GameStartUpMoods;

// Checks the built field the way the field manager will read it, so a bad file stops the start
// instead of leaving a level without trees.
void CheckField(const Node& field) {
    if (!field.IsObject()) {
        field.Report(field.Exists()
                         ? "expected the built field {\"rows\", \"columns\", \"blocks\"}"
                         : "missing (expected the built field {\"rows\", \"columns\", \"blocks\"})");
        return;
    }
    // The results are dropped: these calls are made for the faults they report. ReadLevel reads
    // the same members again for their values.
    field["rows"].Int(0, 1000);
    field["columns"].Int(0, 1000);
    const Node blocks = field["blocks"];
    if (!blocks.IsArray()) {
        blocks.Report(blocks.Exists() ? "expected an array of blocks"
                                      : "missing (expected an array of blocks)");
        return;
    }
    for (Node block : blocks) {
        const Node name = block["template"];
        const std::string templateName = name.String();
        // The name is looked up only when it is a string, so a member of the wrong kind gets no
        // second report here.
        if (name.IsString() && !engine::Templates::Has(templateName)) {
            name.Report("expected the name of a registered block template, found \"" + templateName + "\"");
        }
        // Only an array of the wrong length, such as [1, 2], is reported here; a value that is no
        // array is left to Ints.
        if (block["cell"].Ints().size() != 3 && block["cell"].IsArray()) {
            block["cell"].Report("expected a grid cell [row, 0, column]");
        }
        if (block["position"].Floats().size() != 3 && block["position"].IsArray()) {
            block["position"].Report("expected a local position [x, y, z]");
        }
        if (block.Has("tree")) {
            block["tree"].Bool();
        }
    }
}

bool ReadLevel(const std::string& root, LevelFile& level, std::string* error) {
    engine::data::Document document = engine::data::Document::Load(root + "/" + level.path);
    Node file = document.Root();
    CheckField(file["field"]);
    level.rows = file["field"]["rows"].Int(0, 1000);
    level.columns = file["field"]["columns"].Int(0, 1000);
    if (file.Has("startUpMood")) {
        // The position in the list is cast straight to the enum, so the names must stand in the
        // order of GameStartUpMoods.
        level.startUpMood =
            static_cast<Moods>(file["startUpMood"].OneOf({"Default", "SawMode", "VacuumMode"}));
    }
    level.forceSawBladeMoodOnEachCycle = file.Bool("forceSawBladeMoodOnEachCycle", false);
    if (file.Has("grass")) {
        level.grass = true;
        level.grassMoneyAmount = file["grass"]["moneyAmount"].Int(1, 1000000);
    }
    if (!document.Ok()) {
        *error = document.FirstError();
        return false;
    }
    std::string read;
    engine::data::ReadFile(root + "/" + level.path, &read);
    level.text = std::move(read);
    return true;
}

} // namespace

bool LoadLevelFiles(const std::string& root, std::vector<LevelFile>& levels, std::string* error) {
    std::string ignored;
    // Gives the code below a valid target, so neither it nor ReadLevel has to test error for null.
    if (!error) {
        error = &ignored;
    }
    engine::data::Document catalogue = engine::data::Document::Load(root + "/" + CATALOGUE_FILE);
    const Node list = catalogue.Root()["levels"];
    if (catalogue.Ok() && list.IsArray() && list.Size() == 0) {
        list.Report("expected at least one level");
    }
    std::vector<LevelFile> read;
    for (Node entry : list) {
        LevelFile level;
        level.environment = entry["environment"].String();
        level.path = entry["file"].String();
        read.push_back(std::move(level));
    }
    // The entries are judged before the first level file is opened, so ReadLevel works only with
    // paths from a good catalogue.
    if (!catalogue.Ok()) {
        *error = catalogue.FirstError();
        return false;
    }
    for (LevelFile& level : read) {
        if (!ReadLevel(root, level, error)) {
            return false;
        }
    }
    levels = std::move(read);
    return true;
}

} // namespace harvest
