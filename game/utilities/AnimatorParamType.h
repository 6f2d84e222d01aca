#pragma once
// AnimatorParamType: the kinds of animator parameter that AnimatorExtensions::SetParameter sets.
namespace Corvane::Utilities {

enum class AnimatorParamType { Int = 0, Float = 1, Bool = 2, Trigger = 3 };

} // namespace Corvane::Utilities
