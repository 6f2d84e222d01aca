// The field's templates from the real data files, and what a fault in those files reads like.
#include "game/farm_land/FieldTemplates.h"

#include "game/farm_land/FarmLandBlockBaseData.h"
#include "game/farm_land/PlantDataItem.h"
#include "game/tiled_level_system/TileableLevelBlock.h"
#include "game/utilities/TriggerEventLauncher.h"

#include "engine/physics/CapsuleCollider.h"
#include "tests/game/farm_land/TreesTestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace {

using namespace trees_test;
using Pelloria::FarmLand::FieldTemplates;
using Json = nlohmann::ordered_json;

// ordered_json keeps the keys in file order, so a dump after an edit has the same members in the
// same sequence. A file that cannot be opened leaves the text empty, and parsing that throws,
// which fails the calling test.
Json ReadJson(const char* relative) {
    std::ifstream file(RepositoryRoot() + "/" + relative);
    std::stringstream text;
    text << file.rdbuf();
    return Json::parse(text.str());
}

TEST(FieldTemplates, TheRealDataRegistersTheGroundTheCollectablesAndASixTreeTemplateForEachType) {
    FieldRig rig; // registers them
    EXPECT_TRUE(engine::Templates::Has(rig.data.groundTemplate));
    for (const auto& collectable : rig.data.collectables) {
        EXPECT_TRUE(engine::Templates::Has(collectable.templateName)) << collectable.templateName;
    }
    // Collects distinct types, so two recipes of one type count once in the check for six after
    // the loop.
    std::set<TreeType> types;
    for (const auto& recipe : rig.data.trees) {
        types.insert(recipe.type);
        // The cycle-end report reads the template itself, as a PlantDataItem does.
        const PlantDataItem item{"icon", "name", recipe.templateName};
        const Trees* tree = item.TreesTemplate();
        // An assertion, not an expectation, because the pointer is dereferenced on the lines
        // below.
        ASSERT_NE(tree, nullptr) << recipe.templateName;
        EXPECT_EQ(tree->m_TreeType, recipe.type);
        EXPECT_EQ(tree->m_NeededWaterAmount, recipe.neededWater);
        EXPECT_EQ(tree->m_CuttingSpeed, recipe.cuttingSpeed);
        ASSERT_EQ(tree->GetCollectiblesNoOnTree(), static_cast<int>(recipe.collectablePositions.size()));
        EXPECT_GT(tree->GetCollectiblesNoOnTree(), 0);
        // A tree's whole yield is one collectable's value times the number it carries: a value of
        // 5 at 4 positions would give 20.
        EXPECT_EQ(tree->GetCollectableAmount(),
                  rig.data.Collectable(recipe.collectables).value * tree->GetCollectiblesNoOnTree());
        for (const auto& fruit : tree->m_Fruits) {
            EXPECT_FALSE(fruit->GetGameObject().ActiveSelf())
                << "a collectable lies switched off in its tree";
            EXPECT_EQ(fruit->m_Value, tree->m_Fruits.front()->m_Value) << "one shared value per tree";
        }
        // The template lies in its unwatered state: of the two soils only the dry one is shown,
        // and the resistance collider is off.
        EXPECT_FALSE(tree->WetSoil()->GetGameObject().ActiveSelf());
        EXPECT_TRUE(tree->Soil()->GetGameObject().ActiveSelf());
        EXPECT_TRUE(tree->m_TreeEventLauncher);
        EXPECT_FALSE(tree->m_ResistanceCollider->Enabled());
        EXPECT_EQ(tree->m_Ground->LocalPosition().y, Trees::GROUND_Y_OFFSET);
    }
    EXPECT_EQ(types.size(), 6u);
    EXPECT_FALSE(types.contains(TreeType::None));
    // A name that was never registered gives null instead of a failure, so callers have to check
    // the result.
    EXPECT_EQ((PlantDataItem{"", "", "Tree/Nowhere"}.TreesTemplate()), nullptr);

    // Ground and trees differ by component: the ground carries the block data but no Trees.
    const engine::GameObject* ground = engine::Templates::Library(rig.data.groundTemplate);
    ASSERT_NE(ground, nullptr);
    EXPECT_NE(ground->GetComponent<Pelloria::FarmLand::FarmLandBlockBaseData>(), nullptr);
    EXPECT_EQ(ground->GetComponent<Trees>(), nullptr);
}

// A fault names the file and the JSON path; nothing read from a faulty pair is kept.
TEST(FieldTemplates, AFaultInTheDataNamesTheFileAndThePath) {
    // Each edit changes the parsed real files in one place and leaves unnamed the document it does
    // not touch.
    struct Case {
        std::function<void(Json& collectables, Json& trees)> edit;
        std::string firstError;
    };
    // The indices rely on the order in the real files: the first collectables entry is "Regular",
    // the first tree uses "Tree/Money" and the sixth is the "Peach" one. Reordering those files
    // changes the expected texts here.
    const Case cases[] = {
        {[](Json& c, Json&) { c.erase("force"); }, "c.json: force: missing (expected 2 numbers [x, y])"},
        {[](Json& c, Json&) {
             // The braces make a JSON array of two numbers. The minimum 50 is above the maximum
             // 30, so the pair is refused, not swapped.
             c["force"] = {50, 30};
         },
         "c.json: force: expected [minimum, maximum] with the minimum first, found [50, 30]"},
        {[](Json& c, Json&) { c["collectables"][1]["type"] = "Regular"; },
         "c.json: collectables[1].type: expected each collectables type once, found \"Regular\" again"},
        {[](Json& c, Json&) { c["collectables"][0]["value"] = -5; },
         "c.json: collectables[0].value: expected an integer from 0 to 1000000, found -5"},
        {[](Json&, Json& t) { t["trees"][0]["growth"]["ease"] = "Bouncy"; },
         "t.json: trees[0].growth.ease: expected an ease name such as \"OutQuad\", found \"Bouncy\""},
        {[](Json&, Json& t) { t["trees"].erase(5); }, "t.json: trees: expected a tree of type \"Peach\""},
        {[](Json&, Json& t) { t["trees"][1]["template"] = t["trees"][0]["template"]; },
         "t.json: trees[1].template: expected a template name no other tree has, found \"Tree/Money\""},
        {[](Json&, Json& t) {
             // Two numbers where a position needs three; the path names both the tree and the
             // position inside it.
             t["trees"][0]["collectablePositions"][1] = {1, 2};
         },
         "t.json: trees[0].collectablePositions[1]: expected 3 numbers [x, y, z], found 2 numbers"},
        {[](Json&, Json& t) { t["trees"][2]["growth"]["scaleCurve"] = Json::parse("[[0, 0], [0, 1]]"); },
         "t.json: trees[2].growth.scaleCurve[1]: expected a time after 0, found 0"},
        {[](Json&, Json& t) { t["trees"][0].erase("cutSFX"); },
         "t.json: trees[0].cutSFX: missing (expected a sound group name)"},
    };
    // Both files are read again for every case, so one case's edit never reaches the next.
    for (const Case& c : cases) {
        Json collectables = ReadJson(FieldTemplates::COLLECTABLES_FILE);
        Json trees = ReadJson(FieldTemplates::TREES_FILE);
        c.edit(collectables, trees);
        FieldTemplateData data;
        // A marker value: if it is still there after the failed Parse, the caller's data was not
        // overwritten.
        data.groundTemplate = "untouched";
        std::vector<std::string> errors;
        // Parse takes the texts with a label for each, and the short labels "c.json" and "t.json"
        // are what the expected errors begin with.
        EXPECT_FALSE(
            FieldTemplates::Parse(collectables.dump(), "c.json", trees.dump(), "t.json", data, &errors));
        // Guards the front() call below, which is undefined on an empty vector. Only the first
        // error is compared, so any that follow it are left open.
        ASSERT_FALSE(errors.empty()) << c.firstError;
        EXPECT_EQ(errors.front(), c.firstError);
        EXPECT_EQ(data.groundTemplate, "untouched");
    }
}

TEST(FieldTemplates, MissingFilesRegisterNothing) {
    engine::Engine engine;
    // The templates are reached through static calls, so they are emptied first: a "Tree/Money"
    // still registered would fail the last check.
    engine::Templates::Clear();
    std::vector<std::string> errors;
    // The argument is the root folder that the data files' relative paths are appended to. The
    // collectables file is the first one reported.
    EXPECT_FALSE(Pelloria::FarmLand::RegisterFieldTemplates("/nonexistent", &errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("/nonexistent/assets/field/collectables.json: cannot read the file"),
              std::string::npos)
        << errors.front();
    EXPECT_FALSE(engine::Templates::Has("Tree/Money"));
}

} // namespace
