#pragma once
// AnimatorExtensions: sets an animator parameter whose kind is chosen at run time.
//
// SetParameter(animator, hash, value, valueType) sets the Int, Float or Bool parameter to
// `value`, or fires the Trigger (ignoring `value`). `value` must hold exactly the kind named
// (an int for Int, a float for Float, a bool for Bool): another kind throws
// std::bad_variant_access, the cast error, and sets nothing. A valueType outside the four kinds
// throws ArgumentOutOfRangeError naming "valueType", its message giving the offending value.
#include "engine/render/Fwd.h"
#include "game/utilities/AnimatorParamType.h"

#include <variant>

namespace Corvane::Utilities {

using AnimatorParamValue = std::variant<int, float, bool>;

class AnimatorExtensions {
public:
    static void SetParameter(engine::Animator& animator, int parameterHash, const AnimatorParamValue& value,
                             AnimatorParamType valueType);
};

} // namespace Corvane::Utilities
