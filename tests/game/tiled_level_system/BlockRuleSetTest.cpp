#include "game/tiled_level_system/BlockRuleSet.h"

#include "TilesTestSupport.h"
#include "game/utilities/ArgumentErrors.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>
#include <functional>

namespace {

using namespace tiles_test;
using Corvane::Utilities::ArgumentOutOfRangeError;

constexpr BlockTransform FIXED = BlockTransform::Fixed;
constexpr BlockTransform ROTATE = BlockTransform::Rotate;
constexpr std::int32_t DEFAULT = 50;

struct ChoiceCase {
    const char* what;
    std::vector<std::shared_ptr<BlockRule>> rules;
    const char* neighbourhood;
    std::int32_t id;
    float angle;
};

// The search: first match wins, turned tries accumulate, the last matching angle wins, and a
// rule yielding the default id only records its rotation.
TEST(BlockRuleSet, ChoosesTheMeshAndRotationByTheSearchOrder) {
    const auto rule = MakeRule;
    const ChoiceCase cases[] = {
        {"no rules: the default, unturned", {}, "### ### ###", DEFAULT, 0},
        {"nine None cells match anything unturned and end the search",
         {rule("??? ??? ???", ROTATE, 1), rule("??? ??? ???", FIXED, 2)},
         ".#. .#. ...",
         1,
         0},
        {"an unturned match of the default id ends the search",
         {rule("?#? ??? ???", FIXED, DEFAULT), rule("??? ??? ???", FIXED, 2)},
         ".#. .#. ...",
         DEFAULT,
         0},
        {"a pattern symmetric under a half turn matches at 90 and 270: 270 wins",
         {rule("?#? ??? ?#?", ROTATE, 3)},
         "... ### ...",
         3,
         270},
        {"a Fixed rule that would match only turned does not match",
         {rule("?#? ??? ???", FIXED, 4)},
         "... .## ...",
         DEFAULT,
         0},
        {"a turned match of the default id records its angle for a later unturned match",
         {rule("?#? ??? ?.?", ROTATE, DEFAULT), rule("??? ??? ?#?", FIXED, 5)},
         "... .#. .#.",
         5,
         180},
        {"a turned match of the default id, then nothing: the default with that angle",
         {rule("?#? ??? ???", ROTATE, DEFAULT)},
         "... ..# ...",
         DEFAULT,
         90},
        {"a later turned match overwrites the recorded angle",
         {rule("?#? .?. ?.?", ROTATE, DEFAULT), rule("??? #?? ???", ROTATE, 6)},
         "... .#. .#.",
         6,
         270},
        {"a rule with a short grid cannot match", {rule("??? ?", ROTATE, 7)}, "### ### ###", DEFAULT, 0},
    };
    for (const ChoiceCase& c : cases) {
        engine::Engine engine;
        auto& set = engine::GameObject::Create("rules").AddComponent<TestRuleSet>();
        set.defaultId = DEFAULT;
        set.rules = c.rules;
        Ring ring(set);
        glm::vec3 rotation(1, 2, 3);
        EXPECT_EQ(set.GetMeshId(ring.From(c.neighbourhood), rotation), c.id) << c.what;
        EXPECT_EQ(rotation, glm::vec3(0, c.angle, 0)) << c.what << ": turned " << rotation.y;
    }
}

// The rotation's meaning, through to the mesh: a Rotate rule asks for one same block at `asked`;
// the only block is at `real`. The yielded turn (clockwise from above, +z to +x) must carry the
// authored offset onto the real one, on the mesh object the block shows. Corners and sides of
// every angle also prove that the quarter turns accumulate.
TEST(BlockRuleSet, TheYieldedTurnCarriesTheAuthoredPatternOntoTheRealNeighbourhood) {
    struct Case {
        int asked, real;
        float angle;
    };
    const Case cases[] = {{5, 5, 0}, {5, 7, 90}, {5, 3, 180}, {5, 1, 270},
                          {2, 2, 0}, {2, 8, 90}, {2, 6, 180}, {2, 0, 270}};
    for (const Case& c : cases) {
        engine::Engine engine;
        auto& set = engine::GameObject::Create("rules").AddComponent<TestRuleSet>();
        std::string picture = "?????????";
        picture[c.asked] = '#';
        set.rules.push_back(MakeRule(picture, ROTATE, 1));
        std::string real = ".........";
        real[c.real] = '#';
        Ring ring(set);

        TileableLevelBlock& centre = MakeBlock(&set, "centre");
        auto& meshes = centre.GetGameObject().AddComponent<TestMeshMap>();
        meshes.Add(1, centre);
        centre.m_MeshIdMap = &meshes;

        glm::vec3 rotation;
        EXPECT_EQ(set.GetMeshId(ring.From(real), rotation), 1) << c.asked << " -> " << c.real;
        EXPECT_EQ(rotation, glm::vec3(0, c.angle, 0))
            << c.asked << " -> " << c.real << ": turned " << rotation.y;

        centre.UpdateMeshId(ring.From(real));
        ASSERT_NE(centre.CurrentMesh(), nullptr) << c.asked << " -> " << c.real;
        const glm::vec3 turned = centre.CurrentMesh()->GetTransform().TransformDirection(
            glm::vec3(BlockRule::NEIGHBOURS[c.asked]));
        EXPECT_EQ(glm::ivec3(glm::round(turned)), BlockRule::NEIGHBOURS[c.real])
            << c.asked << " -> " << c.real;
    }
}

// Which neighbours count as the same kind: live, own object switched on (whatever its parent
// does), a rule set of the very class of the one evaluating.
TEST(BlockRuleSet, OnlyLiveSwitchedOnBlocksOfTheSameRuleSetClassAreTheSameKind) {
    struct Case {
        const char* what;
        std::function<void(TileableLevelBlock&)> prepare;
        bool same;
    };
    const Case cases[] = {
        {"a live block of the same class", [](TileableLevelBlock&) {}, true},
        {"another rule set of the same class",
         [](TileableLevelBlock& b) {
             b.m_RuleSet = &engine::GameObject::Create("more").AddComponent<TestRuleSet>();
         },
         true},
        {"own object on, parent off",
         [](TileableLevelBlock& b) {
             auto& parent = engine::GameObject::Create("parent");
             b.GetTransform().SetParent(&parent.GetTransform());
             parent.SetActive(false);
         },
         true},
        {"switched off", [](TileableLevelBlock& b) { b.GetGameObject().SetActive(false); }, false},
        {"a rule set of a derived class",
         [](TileableLevelBlock& b) {
             b.m_RuleSet = &engine::GameObject::Create("o").AddComponent<OtherRuleSet>();
         },
         false},
        {"no rule set", [](TileableLevelBlock& b) { b.m_RuleSet = nullptr; }, false},
        {"destroyed", [](TileableLevelBlock& b) { engine::Object::DestroyImmediate(&b.GetGameObject()); },
         false},
    };
    for (const Case& c : cases) {
        engine::Engine engine;
        auto& set = engine::GameObject::Create("rules").AddComponent<TestRuleSet>();
        set.rules = {MakeRule("?#? ??? ???", FIXED, 1), MakeRule("?.? ??? ???", FIXED, 2)};
        Ring ring(set);
        const BlockNeighbours neighbours = ring.From("?#? ??? ???");
        c.prepare(*ring.blocks[1]);
        glm::vec3 rotation;
        EXPECT_EQ(set.GetMeshId(neighbours, rotation), c.same ? 1 : 2) << c.what;
    }
}

// A cell value outside the enumeration is an argument error when the test reaches it; nothing
// is chosen. An earlier failing cell ends the test before it.
TEST(BlockRuleSet, ACellOutsideTheEnumerationIsAnErrorOnceReached) {
    engine::Engine engine;
    auto& set = engine::GameObject::Create("rules").AddComponent<TestRuleSet>();
    auto rule = MakeRule("?#? ??? ???", FIXED, 1);
    rule->grid[3] = static_cast<BlockCellRule>(7);
    set.rules.push_back(rule);
    Ring ring(set);

    glm::vec3 rotation(4, 5, 6);
    EXPECT_EQ(set.GetMeshId(ring.From("... ... ..."), rotation), 0); // cell 1 fails first
    rotation = glm::vec3(4, 5, 6);
    try {
        set.GetMeshId(ring.From("?#? ??? ???"), rotation);
        ADD_FAILURE() << "no error";
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "grid");
        EXPECT_NE(std::string(e.what()).find("grid[3] holds 7"), std::string::npos) << e.what();
    }
    EXPECT_EQ(rotation, glm::vec3(4, 5, 6));
}

} // namespace
