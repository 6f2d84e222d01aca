// The tree's look by size, and the size a built tree starts with when it has looks.
#include "game/farm_land/TreeVisualStateManager.h"

#include "tests/game/farm_land/TreesTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Pelloria::Controllers::TreeVisualPiece;
using Pelloria::Controllers::TreeVisualStateManager;

// Three child looks cover (0, 0.4], (0.4, 0.8] and (0.8, 1.0] without a gap. It creates game
// objects, so every test constructs an engine, or a rig that holds one, first.
struct Looks {
    Looks() {
        manager = &engine::GameObject::Create("Visuals").AddComponent<TreeVisualStateManager>();
        const glm::vec2 ranges[] = {{0.0f, 0.4f}, {0.4f, 0.8f}, {0.8f, 1.0f}};
        for (glm::vec2 range : ranges) {
            engine::GameObject& look = engine::GameObject::Create("Look", &manager->GetTransform());
            TreeVisualPiece piece;
            piece.m_ApplicableRange = range;
            piece.m_TreeState = &look;
            manager->m_TreeVisualPieces.push_back(piece);
        }
    }
    // Lists each look's own switch in the order of the ranges, so one comparison also catches a
    // second look left on.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const TreeVisualPiece& piece : manager->TreeVisualPieces()) {
            shown.push_back(piece.TreeState()->ActiveSelf());
        }
        return shown;
    }
    TreeVisualStateManager* manager = nullptr;
};

// Ranges are exclusive below and inclusive above.
TEST(TreeVisualStateManager, ShowsTheOneLookWhoseRangeHoldsTheScale) {
    struct Case {
        float scale;
        std::vector<bool> shown;
    };
    // 0.4 is the upper bound of the first range and the lower bound of the second, so only the
    // first look shows. 1.5 lies past every range and 0.0 sits on an excluded lower bound, so both
    // leave all looks off.
    const Case cases[] = {{0.2f, {true, false, false}},  {0.4f, {true, false, false}},
                          {0.41f, {false, true, false}}, {1.0f, {false, false, true}},
                          {1.5f, {false, false, false}}, {0.0f, {false, false, false}}};
    for (const Case& c : cases) {
        // A fresh engine and manager per case keep the range shown last from carrying over into
        // the next scale.
        engine::Engine engine;
        Looks looks;
        looks.manager->ActiveAppropriateTee(c.scale);
        EXPECT_EQ(looks.Shown(), c.shown) << c.scale;
    }
}

TEST(TreeVisualStateManager, AScaleInsideTheRangeShownLastSwitchesNothing) {
    engine::Engine engine;
    Looks looks;
    looks.manager->ActiveAppropriateTee(0.5f);
    ASSERT_EQ(looks.Shown(), (std::vector<bool>{false, true, false}));
    looks.manager->m_TreeVisualPieces[0].TreeState()->SetActive(true); // changed behind its back
    // 0.7 falls in (0.4, 0.8] like 0.5 before it, so the manager returns without touching the
    // first look. 0.9 leaves that range, and every look is then set again.
    looks.manager->ActiveAppropriateTee(0.7f);
    EXPECT_EQ(looks.Shown(), (std::vector<bool>{true, true, false}));
    looks.manager->ActiveAppropriateTee(0.9f);
    EXPECT_EQ(looks.Shown(), (std::vector<bool>{false, false, true}));
}

// Init shows a tree with looks at its first look's size, and one without hidden.
TEST(TreeVisualStateManager, InitStartsATreeWithLooksAtItsFirstLooksUpperBound) {
    trees_test::FieldRig rig;
    Pelloria::FarmLand::Trees& tree = rig.AddTree();
    EXPECT_EQ(tree.m_Tree->LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(tree.m_Ground->LocalScale(), glm::vec3(0.0f));

    Looks looks;
    // AddTree has already run Init once without looks, which gave the zero scales above. The
    // second Init takes 0.4 from the first range (0, 0.4].
    tree.m_HasVisualState = true;
    tree.m_TreeVisualStateManager = looks.manager;
    tree.Init();
    EXPECT_EQ(tree.m_Tree->LocalScale(), glm::vec3(0.4f));
}

} // namespace
