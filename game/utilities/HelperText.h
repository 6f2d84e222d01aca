#pragma once
// Helper's money texts and counting labels.
//
// Amounts are shortened to at most one decimal of thousands, millions or billions, always
// rounded down: 1,234 -> "1.2K", 15,678 -> "15.6K", 999,999 -> "999.9K", 3,000,000 -> "3M".
// Billions are the largest unit (1,000,000,000,000 -> "1000B"). The arithmetic is single
// precision on purpose, and that shows in the billions: a float there has steps of up to 64,
// so 1,999,999,999 rounds to 2,000,000,000 before it is cut, and prints as "2B".
//
// The count-up tweens rewrite a label with every intermediate value. They are linked to the
// label's object: when it is destroyed mid-way the count stops silently and onComplete is never
// called.
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fwd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Corvane::Utilities::Helper {

inline constexpr std::int64_t NUMBER_1_THOUSAND = 1'000;
inline constexpr std::int64_t NUMBER_1_MILLION = 1'000'000;
inline constexpr std::int64_t NUMBER_1_BILLION = 1'000'000'000;
inline constexpr std::int64_t NUMBER_1_TRILLION = 1'000'000'000'000; // no unit of its own

// The number rounded down to one decimal of its unit (1,234 -> 1,200; 2,750,000,000 ->
// 2,700,000,000). Numbers below 1,000, negative ones included, come back unchanged.
std::int64_t GetRoundUpNumbers(std::int64_t number);
// GetRoundUpNumbers as money text: "999", "-5000", "1.2K", "1.5M", "2.7B". The decimal
// separator is the current locale's; there is never a thousands separator.
std::string GetRoundUpNumbersAsString(std::int64_t number);
// Keeps the first `firstDigitsLength` characters of the number's decimal text (a minus sign
// counts as one) and zeroes the rest: (12,345, 2) -> 12,000; (987, 2) -> 980; (45, 2) -> 45.
// A length of 0 or less keeps nothing and gives 0.
std::int32_t GetRoundUpBasedOnFirstFewDigits(std::int32_t number, std::int32_t firstDigitsLength);
// Characters of n's decimal text, the minus sign included: 0 -> 1, 999 -> 3, -45 -> 3.
std::int32_t GetDigitsCount(std::int32_t n);

// Counts `txt` from `from` to `to` over `duration` seconds of scaled time with the default
// ease, writing prefix + the step's integer + suffix at every step; calls onComplete at the end.
// Returns the tween, for further settings or a Kill.
engine::Tween AnimateNumberForText(engine::Label& txt, std::int32_t from, std::int32_t to, float duration,
                                   std::string prefix = "", std::string suffix = "",
                                   std::function<void()> onComplete = nullptr);
// The same, each step printed as money text (GetRoundUpNumbersAsString).
engine::Tween AnimateNumberForTextRoundUp(engine::Label& txt, std::int32_t from, std::int32_t to,
                                          float duration, std::string prefix = "", std::string suffix = "",
                                          std::function<void()> onComplete = nullptr);

// The framework's older count-up, a routine for StartRoutine; the game counts with the tweens
// above. Every frame, until `duration` seconds of scaled time have passed, it writes prefix +
// the linearly interpolated value (truncated); then prefix + `to`, and calls onComplete. It ends
// silently if the label is destroyed first.
engine::Routine AnimateNumberForTextCorutine(engine::ObjectRef<engine::Label> txt, std::int32_t from,
                                             std::int32_t to, float duration, std::string prefix,
                                             std::function<void()> onComplete = nullptr);

// One space before every capital A-Z that is directly followed by a small letter a-z; nothing
// else changes ("maxValue" -> "max Value", "CycleEnd" -> " Cycle End").
std::string GetSentenceFromCamelCase(std::string_view camel);

// Maps value from [fromMin, fromMax] onto [toMin, toMax], unclamped.
float Remap(float value, float fromMin, float fromMax, float toMin, float toMax);
// Remap with the position inside the source range clamped to 0..1; an empty source range
// (fromMin == fromMax) maps everything to toMin. Framework-internal.
float RemapClamped(float value, float fromMin, float fromMax, float toMin, float toMax);

} // namespace Corvane::Utilities::Helper
