/*
 * Dispatches on a parameter kind known only at run time to the matching typed animator setter. The
 * value is unpacked before the setter is called, so a mismatch throws with the animator unchanged.
 */
#include "game/utilities/AnimatorExtensions.h"

#include "engine/render/Animator.h"

#include "game/utilities/ArgumentErrors.h"

#include <fmt/format.h>

namespace Corvane::Utilities {

void AnimatorExtensions::SetParameter(engine::Animator& animator, int parameterHash,
                                      const AnimatorParamValue& value, AnimatorParamType valueType) {
    switch (valueType) {
    case AnimatorParamType::Int:
        animator.SetInteger(parameterHash, std::get<int>(value));
        return;
    case AnimatorParamType::Float:
        animator.SetFloat(parameterHash, std::get<float>(value));
        return;
    case AnimatorParamType::Bool:
        animator.SetBool(parameterHash, std::get<bool>(value));
        return;
    case AnimatorParamType::Trigger:
        // A trigger carries no value, so whatever the variant holds is never read.
        animator.SetTrigger(parameterHash);
        return;
    }
    // Reached only by a number cast to the enum from outside its four values; 7, for example, is
    // reported as "valueType: 7 is not an animator parameter type".
    throw ArgumentOutOfRangeError("valueType", fmt::format("valueType: {} is not an animator parameter type",
                                                           static_cast<int>(valueType)));
}

} // namespace Corvane::Utilities
