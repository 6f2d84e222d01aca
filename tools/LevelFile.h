#pragma once
// A level file and the catalogue as the authoring commands read them.
//
// A level file holds the designer's "layout" (and optional "ground"), the built "field" the
// game loads, and the members the game's composition reads for the level's scene; the rules
// they follow are the game's own (game/core/LevelFileRules.h), so the tool accepts a level
// exactly when the game does.
#include "tools/Commands.h"

#include <map>
#include <string>
#include <vector>

namespace engine::data {
class Node;
}

namespace HarvestAuthor {

// One level built from its file, not yet written anywhere.
struct BuiltLevel {
    std::string before;               // the file as it was
    std::string text;                 // the file with "field" built (every other member kept)
    int rows = 0;                     // the layout's size
    int columns = 0;                  //
    int trees = 0;                    // tree blocks
    std::map<std::string, int> kinds; // tree blocks by template
    int collectables = 0;             // collectables over all trees
    int income = 0;                   // money over all trees
    std::string startUpMood = "Default";
    bool forceSawBlade = false;
    int grassMoney = 0;                 // the grass field's money bundles; 0: not a grass level
    int grassBundleValue = 0;           // the money a bundle is worth; 0: the money template's
    std::map<std::string, float> drain; // the level's own drain rates, by member ("waterPipeRate", ...)
    // The tree blocks' local positions (x, z) on the field.
    std::vector<std::pair<float, float>> treePositions;
};

// Reads the level at `path`, checks it and builds its field with the templates of `root`.
// Prints every fault as "file: JSON path: expected ..." and returns false on bad data.
bool BuildLevel(const std::string& path, const std::string& root, BuiltLevel& built, Console& console);

// One entry of the catalogue: the level's environment template and its file (relative to the
// root the catalogue is read from).
struct CatalogueEntry {
    std::string environment;
    std::string file;
};

// Reads a catalogue {"levels": [{"environment": "Level/01", "file": "assets/levels/level_01.json"},
// ...]}: at least one level; environments and files non-empty and each named once. Prints every
// fault and returns false on bad data.
bool ReadCatalogue(const std::string& path, std::vector<CatalogueEntry>& entries, Console& console);

} // namespace HarvestAuthor
