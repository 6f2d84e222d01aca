/*
 * Checks that a registered builder function can produce live instances as well as one dormant
 * library copy. Instantiate runs the builder and lets the result wake once it is whole, while
 * Library hands out a copy that stays inactive and out of searches. Registrations are kept outside
 * the engine, so the fixture registers "Tree" before each test and clears it afterwards.
 */
#include "engine/core/Template.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using engine::Component;
using engine::GameObject;
using engine::Templates;

namespace {

struct Fruit : Component {
    int value = 5;
};
// Finds its children in its creation step, which only works if the tree is whole by then.
struct Tree : Component {
    // -1 means Awake has not run, which 0 could not tell from a search without a result.
    int fruitsFound = -1;
    // Shared by every Tree, so it has to be set back before each test.
    static inline int awakes = 0;
    void Awake() override {
        ++awakes;
        fruitsFound = static_cast<int>(GetGameObject().GetComponentsInChildren<Fruit>().size());
    }
};

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tree::awakes = 0;
        Templates::Register("Tree", [](GameObject& root) {
            root.AddComponent<Tree>();
            root.GetTransform().SetLocalPosition({0, 1, 0});
            for (int i = 0; i < 3; ++i) {
                // The values become 10, 11 and 12, all different from the default 5, so reading 12
                // from the third fruit shows both that the builder ran and that child order is
                // kept.
                GameObject::Create("fruit", &root.GetTransform()).AddComponent<Fruit>().value = 10 + i;
            }
        });
    }
    void TearDown() override { Templates::Clear(); }
    engine::Engine engine;
};

TEST_F(TemplateTest, InstancesAreBuiltWholeUnderTheirParentBeforeTheyWake) {
    GameObject& field = GameObject::Create("field");
    field.GetTransform().SetPosition({5, 0, 0});
    GameObject& tree = Templates::Instantiate("Tree", &field.GetTransform());
    EXPECT_EQ(tree.Name(), "Tree");
    EXPECT_EQ(tree.GetTransform().Parent(), &field.GetTransform());
    EXPECT_EQ(tree.GetComponent<Tree>()->fruitsFound, 3);
    // The field at (5, 0, 0) plus the builder's local (0, 1, 0) gives (5, 1, 0).
    EXPECT_EQ(tree.GetTransform().Position(), glm::vec3(5, 1, 0));
    GameObject& second = Templates::Instantiate("Tree", &field.GetTransform());
    EXPECT_NE(&second, &tree);
    EXPECT_EQ(field.GetTransform().ChildCount(), 2u);
}

TEST_F(TemplateTest, TheLibraryCopyCanBeReadButNeverWakes) {
    GameObject* copy = Templates::Library("Tree");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Templates::Library("Tree"), copy) << "one copy per template";
    EXPECT_FALSE(copy->ActiveInHierarchy());
    EXPECT_EQ(Tree::awakes, 0);
    // The argument true includes inactive objects; the copy is inactive, so its fruits need it.
    auto fruits = copy->GetComponentsInChildren<Fruit>(true);
    ASSERT_EQ(fruits.size(), 3u);
    EXPECT_EQ(fruits[2]->value, 12);
    EXPECT_EQ(GameObject::Find("Tree"), nullptr);
    EXPECT_EQ(engine.GetWorld().FindObjectOfType<Tree>(), nullptr);
    EXPECT_EQ(Templates::Library("Bush"), nullptr);

    // The copy survives a scene load.
    engine.Scenes().Register("s", [](engine::Scene&) {});
    engine.Scenes().LoadScene(0);
    EXPECT_EQ(Templates::Library("Tree"), copy);
    engine.Tick(1.0 / 60);
    EXPECT_EQ(Tree::awakes, 0);
}

} // namespace
