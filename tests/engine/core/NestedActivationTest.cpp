#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/Recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::GameObject;
using test::Log;
using ::testing::ElementsAre;

namespace {

using Recorder = test::Recorder<1>;

// Switches another tree to the opposite of its own state from inside its callbacks.
class Mirror : public engine::Component {
public:
    GameObject* other = nullptr;
    void OnEnable() override {
        if (other) {
            other->SetActive(false);
        }
    }
    void OnDisable() override {
        if (other) {
            other->SetActive(true);
        }
    }
};

// An object switched on or off from a callback of another switch: both switches must reach
// every component of their own tree, however often it happens.
TEST(NestedActivation, SwitchInsideACallbackReachesEveryComponentOfBothTrees) {
    engine::Engine engine;
    Log().clear();
    GameObject& b = GameObject::Create("b");
    GameObject::Create("b1", &b.GetTransform()).AddComponent<Recorder>();
    GameObject::Create("b2", &b.GetTransform()).AddComponent<Recorder>();
    b.SetActive(false);

    GameObject& a = GameObject::Create("a");
    GameObject::Create("a1", &a.GetTransform()).AddComponent<Mirror>().other = &b;
    GameObject::Create("a2", &a.GetTransform()).AddComponent<Recorder>();
    GameObject::Create("a3", &a.GetTransform()).AddComponent<Recorder>();
    Log().clear();

    a.SetActive(false);
    EXPECT_THAT(Log(), ElementsAre("b1.OnEnable", "b2.OnEnable", "a2.OnDisable", "a3.OnDisable"));
    Log().clear();
    a.SetActive(true);
    EXPECT_THAT(Log(), ElementsAre("b1.OnDisable", "b2.OnDisable", "a2.OnEnable", "a3.OnEnable"));
    Log().clear();
    a.SetActive(false);
    EXPECT_THAT(Log(), ElementsAre("b1.OnEnable", "b2.OnEnable", "a2.OnDisable", "a3.OnDisable"));
    EXPECT_TRUE(b.ActiveInHierarchy());
    EXPECT_FALSE(a.ActiveInHierarchy());
}

} // namespace
