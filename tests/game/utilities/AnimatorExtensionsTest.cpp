/*
 * Drives SetParameter with a value held in a variant and a separate tag naming its kind, then
 * reads the animator back. The tag picks both the setter and the type the value must hold, so a
 * mismatch throws instead of converting. Every test builds its own engine before creating the
 * animator's object.
 */
#include "game/utilities/AnimatorExtensions.h"
#include "engine/Engine.h"
#include "engine/render/Animator.h"
#include "game/utilities/ArgumentErrors.h"

#include <gtest/gtest.h>

using namespace Corvane::Utilities;

namespace {

TEST(AnimatorExtensions, SetsTheParameterOfTheNamedKind) {
    engine::Engine engine;
    auto& animator = engine::GameObject::Create("arm").AddComponent<engine::Animator>();
    const int speed = engine::Animator::StringToHash("Speed");
    AnimatorExtensions::SetParameter(animator, speed, 3, AnimatorParamType::Int);
    AnimatorExtensions::SetParameter(animator, speed, 0.75f, AnimatorParamType::Float);
    AnimatorExtensions::SetParameter(animator, speed, true, AnimatorParamType::Bool);
    // One hash served three kinds, yet each getter returns its own value: the later float and bool
    // writes leave the integer 3 alone.
    EXPECT_EQ(animator.GetInteger(speed), 3);
    EXPECT_FLOAT_EQ(animator.GetFloat(speed), 0.75f);
    EXPECT_TRUE(animator.GetBool(speed));
    EXPECT_FALSE(animator.IsTriggerSet(speed));
    AnimatorExtensions::SetParameter(animator, speed, 12.0f, AnimatorParamType::Trigger); // value ignored
    EXPECT_TRUE(animator.IsTriggerSet(speed));
}

TEST(AnimatorExtensions, AValueOfTheWrongKindIsACastErrorAndSetsNothing) {
    engine::Engine engine;
    auto& animator = engine::GameObject::Create("arm").AddComponent<engine::Animator>();
    struct Case {
        AnimatorParamValue value;
        AnimatorParamType type;
    };
    // Near misses count too: the integer 2 tagged Float throws and is not widened to 2.0.
    const Case cases[] = {{1.0f, AnimatorParamType::Int},
                          {true, AnimatorParamType::Int},
                          {2, AnimatorParamType::Float},
                          {1, AnimatorParamType::Bool}};
    for (const Case& c : cases) {
        EXPECT_THROW(AnimatorExtensions::SetParameter(animator, 5, c.value, c.type), std::bad_variant_access)
            << static_cast<int>(c.type);
    }
    // Parameter 5 was never set, so the defaults show that each throw came before any write.
    EXPECT_EQ(animator.GetInteger(5), 0);
    EXPECT_EQ(animator.GetFloat(5), 0.0f);
    EXPECT_FALSE(animator.GetBool(5));
}

TEST(AnimatorExtensions, AnUnknownKindIsOutOfRange) {
    engine::Engine engine;
    auto& animator = engine::GameObject::Create("arm").AddComponent<engine::Animator>();
    try {
        // The value 1 is a valid integer, so the kind 7 is the only thing to reject.
        AnimatorExtensions::SetParameter(animator, 5, 1, static_cast<AnimatorParamType>(7));
        ADD_FAILURE() << "no error";
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "valueType");
        EXPECT_NE(std::string(e.what()).find('7'), std::string::npos) << e.what();
    }
}

} // namespace
