#pragma once
// LevelFiles: the level catalogue and every level file it names.
//
//     assets/levels/catalogue.json   {"levels": [{"environment": "Level/01",
//                                                 "file": "assets/levels/level_01.json"}, ...]}
//     assets/levels/level_NN.json    {"layout": {...}, "field": {"rows": R, "columns": C,
//                                     "blocks": [...]},                 the built field
//                                     "startUpMood": "Default" | "SawMode" | "VacuumMode",  optional
//                                     "forceSawBladeMoodOnEachCycle": true | false,          optional
//                                     "grass": {"moneyAmount": N, "bundleValue": V},         optional
//                                                (bundleValue optional too)
//                                     "drain": {"waterPipeRate": r, "sawBladeRate": r,
//                                               "vacuumRate": r}}                            optional
//
// A level file is read whole at start-up and checked (a field with its size and blocks, every
// block naming a registered template, the optional members' types); the level scene builds the
// field again from the kept text each time the level's environment is placed.
//
// DOES: report the first fault as "file: JSON path: expected ..."; refuse an empty catalogue.
// DOES NOT: throw; read the catalogue's environments (LevelCollection::Load does, once the
//   environment templates are registered).
#include "game/controllers/GameStartUpModeController.h"

#include <optional>
#include <string>
#include <vector>

namespace harvest {

struct LevelFile {
    std::string environment; // the environment's template name
    std::string path;        // the file, as the catalogue names it (relative to the root)
    std::string text;        // the whole file
    Pelloria::GameStartUpModeController::GameStartUpMoods startUpMood =
        Pelloria::GameStartUpModeController::GameStartUpMoods::Default;
    bool forceSawBladeMoodOnEachCycle = false;
    int rows = 0; // the built field's size
    int columns = 0;
    bool grass = false;        // a grass level
    int grassMoneyAmount = 50; // bundles the grass yields
    int grassBundleValue = 0;  // the money a bundle is worth; 0: the money template's value
    // The level's own drain rates where its file sets them; the arm's tank block sets the rest.
    std::optional<float> waterPipeRate;
    std::optional<float> sawBladeRate;
    std::optional<float> vacuumRate;
};

inline constexpr const char* CATALOGUE_FILE = "assets/levels/catalogue.json";

// Reads the catalogue and its level files under `root`. The field and tree templates must be
// registered already (each block's template is checked). false and *error on the first fault.
bool LoadLevelFiles(const std::string& root, std::vector<LevelFile>& levels,
                    std::vector<std::string>* errors);

} // namespace harvest
