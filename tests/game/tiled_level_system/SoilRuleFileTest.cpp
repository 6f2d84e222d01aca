/*
 * Checks what SoilRuleFile::Parse and Load do with faulty input: the wording of their errors and
 * the state of the rule set afterwards. The first test feeds Parse a table of JSON texts with one
 * fault apiece, with a new rule set for each, and compares the first error. The second test keeps
 * one wet rule set through a good parse, a parse with two faults, a syntax error and an unreadable
 * path. Its steps build on each other, so their order matters.
 */
#include "game/tiled_level_system/SoilRuleFile.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace SoilTile;

struct BadFile {
    // Label printed when a check fails, since the cases share the same few assertions.
    const char* what;
    std::string json;
    std::string message; // the first error
};

// A good file to break one piece at a time.
std::string File(const std::string& defaultId, const std::string& rules) {
    // Both arguments are spliced in as raw JSON, so a string must bring its own quotes: "Soil_OP4"
    // with quotes and [] give {"default": "Soil_OP4", "rules": []}. This also lets a case pass a
    // value of the wrong type.
    return R"({"default": )" + defaultId + R"(, "rules": )" + rules + "}";
}
// A valid dry rule. Placed before a bad element, it shows that the error names the faulty index,
// rules[1], and not just the list.
const std::string RULE = R"({"mesh": "Soil_OP1", "transform": "Rotate", "grid": ["?#?", ".?.", "?.?"]})";

TEST(SoilRuleFile, BrokenRuleFilesNameTheFileThePathAndWhatWasExpected) {
    // Messages are compared word for word: file name, path, expectation, then what was found,
    // which a missing value lacks. Indices count from 0. A wrong number of rows is reported on
    // grid itself, a wrong row on grid[i].
    const BadFile cases[] = {
        {"no default", R"({"rules": []})", "soil.json: default: missing (expected a string)"},
        {"unknown default", File(R"("Soil_OP5")", "[]"),
         R"(soil.json: default: expected the name of a dry soil variant, found "Soil_OP5")"},
        {"the placeholder as default", File(R"("CreateNew")", "[]"),
         R"(soil.json: default: expected the name of a dry soil variant, found "CreateNew" (the authoring placeholder, not a variant))"},
        {"rules not a list", File(R"("Soil_OP4")", "{}"),
         "soil.json: rules: expected an array, found an object"},
        {"a rule that is not an object", File(R"("Soil_OP4")", "[" + RULE + ", 3]"),
         "soil.json: rules[1]: expected an object, found 3"},
        {"a wet variant in the dry file",
         File(R"("Soil_OP4")",
              R"([{"mesh": "Soil_Wet_OP1", "transform": "Rotate", "grid": ["?#?", ".?.", "?.?"]}])"),
         R"(soil.json: rules[0].mesh: expected the name of a dry soil variant, found "Soil_Wet_OP1")"},
        {"unknown transform",
         File(R"("Soil_OP4")",
              R"([{"mesh": "Soil_OP1", "transform": "Mirror", "grid": ["?#?", ".?.", "?.?"]}])"),
         R"(soil.json: rules[0].transform: expected one of "Fixed" or "Rotate", found "Mirror")"},
        {"missing grid", File(R"("Soil_OP4")", R"([{"mesh": "Soil_OP1", "transform": "Fixed"}])"),
         "soil.json: rules[0].grid: missing (expected an array of strings)"},
        {"two rows",
         File(R"("Soil_OP4")", R"([{"mesh": "Soil_OP1", "transform": "Fixed", "grid": ["?#?", ".?."]}])"),
         "soil.json: rules[0].grid: expected 3 rows of 3 cells, found 2 rows"},
        {"a short row",
         File(R"("Soil_OP4")",
              R"([{"mesh": "Soil_OP1", "transform": "Fixed", "grid": ["?#?", ".?", "?.?"]}])"),
         R"(soil.json: rules[0].grid[1]: expected 3 cells, each "#" (same), "." (different) or "?" (not tested), found ".?")"},
        {"a strange cell",
         File(R"("Soil_OP4")",
              R"([{"mesh": "Soil_OP1", "transform": "Fixed", "grid": ["?#?", ".?.", "?x?"]}])"),
         R"(soil.json: rules[0].grid[2]: expected 3 cells, each "#" (same), "." (different) or "?" (not tested), found "?x?")"},
        {"a grid as one string",
         File(R"("Soil_OP4")", R"([{"mesh": "Soil_OP1", "transform": "Fixed", "grid": "?#?.?.?.?"}])"),
         R"(soil.json: rules[0].grid: expected an array of strings, found "?#?.?.?.?")"},
    };
    for (const BadFile& c : cases) {
        // Engine, rule set and error list are new for each case, so nothing carries over from the
        // one before.
        engine::Engine engine;
        auto& set = engine::GameObject::Create("rules").AddComponent<SoilRuleSet>();
        std::vector<std::string> errors;
        EXPECT_FALSE(SoilRuleFile::Parse(c.json, "soil.json", set, &errors)) << c.what;
        // Guards front(), which is undefined on an empty vector. A failure here ends the whole
        // test, so later cases do not run.
        ASSERT_FALSE(errors.empty()) << c.what;
        EXPECT_EQ(errors.front(), c.message) << c.what;
    }
}

TEST(SoilRuleFile, AFailedReadReportsEveryFaultAndLeavesTheRuleSetAsItWas) {
    engine::Engine engine;
    auto& set = engine::GameObject::Create("rules").AddComponent<SoilWetRuleSet>();
    std::vector<std::string> errors;
    // This good parse supplies the contents that the failed reads below must leave in place.
    ASSERT_TRUE(SoilRuleFile::Parse(
        R"({"default": "Soil_Wet_Fill", "rules": [{"mesh": "Soil_Wet_OP0", "transform": "Fixed", "grid": ["?.?", ".?.", "?.?"]}]})",
        "wet.json", set, &errors));
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(set.m_BlockRules.size(), 1u);
    EXPECT_EQ(set.m_BlockRules[0]->m_MeshId, SoilWetMeshIds::Soil_Wet_OP0);
    EXPECT_EQ(set.m_BlockRules[0]->transform, TiledLevelSystem::BlockTransform::Fixed);

    // The default and the second rule are faulty, but the first rule is valid. It must not get
    // into the set either.
    EXPECT_FALSE(SoilRuleFile::Parse(
        R"({"default": "Soil_OP4", "rules": [{"mesh": "Soil_Wet_OP1", "transform": "Rotate", "grid": ["?#?", ".?.", "?.?"]}, {"mesh": "Soil_Wet_OP1", "transform": "Spin", "grid": ["?#?", ".?.", "?.?"]}]})",
        "wet.json", set, &errors));
    // The whole list is compared, so both faults must appear in this order, with nothing extra for
    // the valid rule.
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  R"(wet.json: default: expected the name of a wet soil variant, found "Soil_OP4")",
                  R"(wet.json: rules[1].transform: expected one of "Fixed" or "Rotate", found "Spin")"}));
    EXPECT_EQ(set.m_DefaultMeshId, SoilWetMeshIds::Soil_Wet_Fill);
    ASSERT_EQ(set.m_BlockRules.size(), 1u);
    EXPECT_EQ(set.m_BlockRules[0]->m_MeshId, SoilWetMeshIds::Soil_Wet_OP0);

    // Emptied so that the size check below counts the errors of the next call alone.
    errors.clear();
    EXPECT_FALSE(
        SoilRuleFile::Parse(R"({"default": "Soil_Wet_Fill", "rules": [}")", "wet.json", set, &errors));
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 tests for a prefix; the column and the parser's own wording are left
    // open.
    EXPECT_EQ(errors[0].rfind("wet.json: line 1, column ", 0), 0u) << errors[0];

    errors.clear();
    EXPECT_FALSE(SoilRuleFile::Load("/no/such/folder/wet.json", set, &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("/no/such/folder/wet.json: cannot read the file", 0), 0u) << errors[0];
}

} // namespace
