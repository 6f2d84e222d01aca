#include "game/utilities/HelperText.h"

#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <locale>
#include <regex>
#include <utility>

namespace Corvane::Utilities::Helper {
namespace {

// A float in its shortest exact form ("1.2", "15.6", "1000"), with the current locale's
// decimal separator and no grouping.
std::string FormatGeneral(float value) {
    std::string text = fmt::format("{}", value);
#if defined(__EMSCRIPTEN__)
    const char separator = '.'; // the browser build runs in the "C" locale and carries no locale tables
#else
    const char separator = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
#endif
    if (separator != '.') {
        std::replace(text.begin(), text.end(), '.', separator);
    }
    return text;
}

// The count-up both tweens share; `print` turns a step's integer into its text.
template <class Print>
engine::Tween CountUp(engine::Label& txt, std::int32_t from, std::int32_t to, float duration,
                      std::string prefix, std::string suffix, std::function<void()> onComplete, Print print) {
    engine::Label* label = &txt; // the link below kills the tween before the label can dangle
    engine::Tween tween =
        engine::Tweens::Value(static_cast<int>(from), static_cast<int>(to), duration,
                              [label, prefix = std::move(prefix), suffix = std::move(suffix),
                               print](int value) { label->SetText(prefix + print(value) + suffix); });
    tween.SetLink(txt.GetGameObject());
    if (onComplete) {
        tween.OnComplete(std::move(onComplete));
    }
    return tween;
}

} // namespace

std::int64_t GetRoundUpNumbers(std::int64_t number) {
    if (number < NUMBER_1_THOUSAND) {
        return number;
    }
    // For 15,678 the unit is 1,000, the remainder 678 and the tenth 100, so the digit is 6 and the
    // result 15 x 1,000 + 600 = 15,600.
    const std::int64_t unit = number >= NUMBER_1_BILLION   ? NUMBER_1_BILLION
                              : number >= NUMBER_1_MILLION ? NUMBER_1_MILLION
                                                           : NUMBER_1_THOUSAND;
    const std::int64_t remainder = number % unit;
    // Single precision throughout, as the money texts have always been computed: in billions the
    // remainder is first rounded to a float, so one just below the next tenth counts as it.
    const float tenth = static_cast<float>(unit) * 0.1f;
    // The digit is normally 0 to 9. It becomes 10 when a billions remainder rounds up to a full
    // unit, and the sum below then carries into the next whole billion.
    const float digit = std::floor(static_cast<float>(remainder) / tenth);
    return unit * (number / unit) + static_cast<std::int64_t>(std::floor(tenth * digit));
}

std::string GetRoundUpNumbersAsString(std::int64_t number) {
    const std::int64_t value = GetRoundUpNumbers(number);
    // The unit is chosen from the value already cut down, so 999,999 becomes 999,900 and stays in
    // thousands. Negative amounts leave here as plain digits.
    if (value <= 999) {
        return std::to_string(value);
    }
    const float v = static_cast<float>(value);
    if (value >= NUMBER_1_BILLION) {
        return FormatGeneral(v / static_cast<float>(NUMBER_1_BILLION)) + "B";
    }
    if (value >= NUMBER_1_MILLION) {
        return FormatGeneral(v / static_cast<float>(NUMBER_1_MILLION)) + "M";
    }
    return FormatGeneral(v / static_cast<float>(NUMBER_1_THOUSAND)) + "K";
}

std::int32_t GetRoundUpBasedOnFirstFewDigits(std::int32_t number, std::int32_t firstDigitsLength) {
    std::string text = std::to_string(number);
    if (static_cast<std::int64_t>(text.size()) < firstDigitsLength) {
        return number;
    }
    // A negative length must become 0 before the unsigned conversion, or the fill would start far
    // past the end of the text. With a length of 2, -12,345 keeps "-1" and gives -10,000.
    const std::size_t keep = static_cast<std::size_t>(std::max(firstDigitsLength, 0));
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(keep), text.end(), '0');
    // What is kept is never larger in size than the number, so it parses back ("-000" is 0).
    std::int32_t result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

std::int32_t GetDigitsCount(std::int32_t n) {
    // The length of the text itself: exact for every n, the most negative one included.
    return static_cast<std::int32_t>(std::to_string(n).size());
}

engine::Tween AnimateNumberForText(engine::Label& txt, std::int32_t from, std::int32_t to, float duration,
                                   std::string prefix, std::string suffix, std::function<void()> onComplete) {
    return CountUp(txt, from, to, duration, std::move(prefix), std::move(suffix), std::move(onComplete),
                   [](int value) { return std::to_string(value); });
}

engine::Tween AnimateNumberForTextRoundUp(engine::Label& txt, std::int32_t from, std::int32_t to,
                                          float duration, std::string prefix, std::string suffix,
                                          std::function<void()> onComplete) {
    return CountUp(txt, from, to, duration, std::move(prefix), std::move(suffix), std::move(onComplete),
                   [](int value) { return GetRoundUpNumbersAsString(value); });
}

engine::Routine AnimateNumberForTextCorutine(engine::ObjectRef<engine::Label> txt, std::int32_t from,
                                             std::int32_t to, float duration, std::string prefix,
                                             std::function<void()> onComplete) {
    const double start = engine::Time::Now();
    // Widening first keeps the difference from overflowing: from -2,000,000,000 to 2,000,000,000
    // is 4,000,000,000, beyond 32 bits.
    const float change = static_cast<float>(static_cast<std::int64_t>(to) - from);
    while (engine::Time::Now() < start + duration) {
        // The reference is resolved again after every wait, because the label can be destroyed
        // while the routine is suspended.
        engine::Label* label = txt.Get();
        if (!label) {
            co_return;
        }
        const float elapsed = static_cast<float>(engine::Time::Now() - start);
        // From 100 to 200 over 2 seconds, 0.5 seconds in gives 0.5 x 100 / 2 + 100 = 125. A
        // duration of 0 never enters the loop, so it is never the divisor.
        const float value = elapsed * change / duration + static_cast<float>(from);
        label->SetText(prefix + std::to_string(static_cast<std::int64_t>(value)));
        co_await engine::Wait::EndOfFrame();
    }
    engine::Label* label = txt.Get();
    if (!label) {
        co_return;
    }
    label->SetText(prefix + std::to_string(to));
    if (onComplete) {
        onComplete();
    }
}

std::string GetSentenceFromCamelCase(std::string_view camel) {
    // The lookahead tests the small letter without consuming it, so only the capital is replaced:
    // "HTTPServer" becomes "HTTP Server".
    static const std::regex capitalBeforeSmall("([A-Z])(?=[a-z])");
    return std::regex_replace(std::string(camel), capitalBeforeSmall, " $1");
}

// The source bounds must differ, since their difference is the divisor. Taking 0..10 to 100..200,
// 5 gives 150 and 15 gives 250.
float Remap(float value, float fromMin, float fromMax, float toMin, float toMax) {
    return (value - fromMin) / (fromMax - fromMin) * (toMax - toMin) + toMin;
}

float RemapClamped(float value, float fromMin, float fromMax, float toMin, float toMax) {
    // The equality test guards the division. A reversed source range also works: 2 in 10..0 gives
    // t = 0.8.
    const float t =
        fromMin == fromMax ? 0.0f : std::clamp((value - fromMin) / (fromMax - fromMin), 0.0f, 1.0f);
    return (toMax - toMin) * t + toMin;
}

} // namespace Corvane::Utilities::Helper
