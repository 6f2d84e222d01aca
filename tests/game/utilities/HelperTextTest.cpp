/*
 * Checks the text and number helpers against tables of inputs and exact results, then the animated
 * counts by stepping an engine in fixed frames and reading the label after each stretch. Two kinds
 * of count are covered: tweens, which the engine advances once created, and a routine that needs a
 * host component to run on. Both write into a label they don't own, so destroying that label must
 * end the count without its callback. A shared completion counter shows which callbacks ran and
 * how often.
 */
#include "game/utilities/HelperText.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <locale>
#include <regex>
#include <string>

namespace Helper = Corvane::Utilities::Helper;

namespace {

// Sixty frames make one second, so Run(30, FRAME) is the half-way point of a one-second count.
constexpr double FRAME = 1.0 / 60.0;

// One amount with both results expected of it: 1,234 rounds to 1,200 and prints as "1.2K".
struct MoneyCase {
    std::int64_t number;
    std::int64_t rounded;
    const char* text;
};

// Rounding is always downwards, to one decimal of K, M or B; below 1,000 (and every negative
// amount) numbers stay as they are. In billions single precision rounds the remainder first.
const MoneyCase MONEY[] = {
    {0, 0, "0"},
    {999, 999, "999"},
    {-1, -1, "-1"},
    {-5'000, -5'000, "-5000"},
    {-2'000'000'000, -2'000'000'000, "-2000000000"},
    {1'000, 1'000, "1K"},
    {1'234, 1'200, "1.2K"},
    {1'999, 1'900, "1.9K"},
    {15'678, 15'600, "15.6K"},
    {999'999, 999'900, "999.9K"},
    {1'000'000, 1'000'000, "1M"},
    {1'234'567, 1'200'000, "1.2M"},
    {1'550'000, 1'500'000, "1.5M"},
    {999'999'999, 999'900'000, "999.9M"},
    {1'000'000'000, 1'000'000'000, "1B"},
    {1'999'999'999, 2'000'000'000, "2B"},
    {2'750'000'000, 2'700'000'000, "2.7B"},
    {1'000'000'000'000, 1'000'000'000'000, "1000B"},
};

// The row for 1,999,999,999 gives 2B although rounding goes down: its remainder 999,999,999 has no
// exact float and becomes 1,000,000,000 before the decimal is cut.
TEST(HelperText, MoneyIsRoundedDownToOneDecimalOfItsUnit) {
    for (const MoneyCase& c : MONEY) {
        EXPECT_EQ(Helper::GetRoundUpNumbers(c.number), c.rounded) << c.number;
        EXPECT_EQ(Helper::GetRoundUpNumbersAsString(c.number), c.text) << c.number;
    }
}

// A locale that writes decimals with a comma and groups thousands with a dot.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3 asks for groups of three digits, so a plain stream in this locale
    // would print 1000 as "1.000". That makes the expected "1000B" a real check.
    std::string do_grouping() const override { return "\3"; }
};

TEST(HelperText, MoneyTextUsesTheLocalesDecimalSeparatorAndNoGrouping) {
    // The locale object takes ownership of the facet, so it needs no delete. The global locale is
    // put back before the expectations, which keeps commas out of failure messages and later
    // tests.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const std::string thousands = Helper::GetRoundUpNumbersAsString(1'234);
    const std::string billions = Helper::GetRoundUpNumbersAsString(1'000'000'000'000);
    std::locale::global(previous);
    EXPECT_EQ(thousands, "1,2K");
    EXPECT_EQ(billions, "1000B");
}

TEST(HelperText, PricesKeepTheirFirstDigits) {
    struct Case {
        std::int32_t number, length, expected;
    };
    // The expected values fit a minus sign that counts as a digit. 12,345 keeping 2 drops three
    // digits and gives 12,000; -1,234 has five characters, so it also drops three and gives
    // -1,000. Numbers no longer than the kept length come back unchanged, and keeping 0 leaves 0.
    const Case cases[] = {
        {12'345, 2, 12'000},
        {987, 2, 980},
        {45, 2, 45},
        {7, 2, 7},
        {-1'234, 2, -1'000},
        {12'345, 5, 12'345},
        {12'345, 6, 12'345},
        {-7, 2, -7},
        {INT_MIN, 2, -2'000'000'000},
        {INT_MAX, 3, 2'140'000'000},
        {555, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Helper::GetRoundUpBasedOnFirstFewDigits(c.number, c.length), c.expected)
            << c.number << " keeping " << c.length;
    }
}

TEST(HelperText, DigitsCountTheCharactersOfTheDecimalText) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 1}, {7, 1}, {10, 2}, {999, 3}, {1'000, 4}, {-45, 3}, {INT_MAX, 10}, {INT_MIN, 11},
    };
    for (const auto& [n, digits] : cases) {
        EXPECT_EQ(Helper::GetDigitsCount(n), digits) << n;
    }
}

TEST(HelperText, CamelCaseGetsASpaceBeforeEachCapitalThatStartsAWord) {
    // A capital gets a space when a lower-case letter follows it: the S of "HTTPServer" does,
    // while "ABC" and the Y before a digit do not. Neither the start of the text nor an existing
    // space is an exception, hence the leading and doubled spaces.
    const std::pair<const char*, const char*> cases[] = {
        {"CycleEnd", " Cycle End"},
        {"maxValue", "max Value"},
        {"HTTPServer", "HTTP Server"},
        {"ABC", "ABC"},
        {"already spaced", "already spaced"},
        {"", ""},
        {"x1Y2z", "x1Y2z"},
        {"Grow Up", " Grow  Up"},
    };
    for (const auto& [camel, sentence] : cases) {
        EXPECT_EQ(Helper::GetSentenceFromCamelCase(camel), sentence) << camel;
    }
}

TEST(HelperText, RemapIsUnclampedAndRemapClampedStaysInItsRange) {
    EXPECT_FLOAT_EQ(Helper::Remap(5, 0, 10, 0, 100), 50);
    // 15 lies 1.5 times along 0..10, so the result is 100 + 1.5 * 100 = 250; the clamped form
    // below stops at 200.
    EXPECT_FLOAT_EQ(Helper::Remap(15, 0, 10, 100, 200), 250);
    EXPECT_FLOAT_EQ(Helper::Remap(-1, 0, 2, 10, 0), 15);
    EXPECT_FLOAT_EQ(Helper::RemapClamped(5, 0, 10, 0, 100), 50);
    EXPECT_FLOAT_EQ(Helper::RemapClamped(15, 0, 10, 100, 200), 200);
    EXPECT_FLOAT_EQ(Helper::RemapClamped(-5, 0, 10, 100, 200), 100);
    EXPECT_FLOAT_EQ(Helper::RemapClamped(3, 4, 4, 7, 9), 7) << "an empty range maps onto the start";
}

class HelperCountUp : public ::testing::Test {
protected:
    HelperCountUp() : label(engine::CreateUIObject("Money").AddComponent<engine::Label>()) {}

    // Must stay declared before label: members are built in declaration order, and the label's
    // object is created while an engine exists.
    engine::Engine engine;
    engine::Label& label;
    int completions = 0;
};

TEST_F(HelperCountUp, AnimateNumberForTextWritesEveryStepWithPrefixAndSuffix) {
    Helper::AnimateNumberForText(label, 0, 100, 1.0f, "$", " pts", [&] { ++completions; });
    // Half a second of the one-second count: 1 - (1 - 0.5)^2 = 0.75, hence 75.
    engine.Run(30, FRAME);
    EXPECT_EQ(label.Text(), "$75 pts") << "the default ease, OutQuad, is three quarters there at half time";
    int last = 75;
    const std::regex step(R"(\$(\d+) pts)");
    // The frame limit ends the loop if the callback never comes; the completion check below then
    // fails instead of the test hanging.
    while (completions == 0 && engine::Time::FrameCount() < 200) {
        engine.Tick(FRAME);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(label.Text(), m, step)) << label.Text();
        const int value = std::stoi(m[1]);
        // Equal values are allowed because the ease slows to less than one point a frame near the
        // end, so the same number can be written twice.
        EXPECT_GE(value, last);
        last = value;
    }
    EXPECT_EQ(label.Text(), "$100 pts");
    EXPECT_EQ(completions, 1);
}

TEST_F(HelperCountUp, TheRoundUpCountPrintsMoneyText) {
    engine::Tween tween =
        Helper::AnimateNumberForTextRoundUp(label, 0, 1'550'000, 0.2f, "$", "", [&] { ++completions; });
    EXPECT_TRUE(tween.IsActive()) << "the caller gets the running tween";
    engine.Run(3, FRAME);
    // Mid-count the unit is left open, but each intermediate text must already be rounded money
    // with at most one decimal.
    EXPECT_TRUE(std::regex_match(label.Text(), std::regex(R"(\$\d+(\.\d)?[KM]?)"))) << label.Text();
    engine.Run(20, FRAME);
    EXPECT_EQ(label.Text(), "$1.5M");
    EXPECT_EQ(completions, 1);
}

TEST_F(HelperCountUp, ACountWhoseLabelDiesStopsSilently) {
    Helper::AnimateNumberForText(label, 0, 100, 1.0f, "", "", [&] { ++completions; });
    engine::GameObject* other = &engine::CreateUIObject("Other");
    engine::Label& survivor = other->AddComponent<engine::Label>();
    // Adding 10 rather than 1 tells the two callbacks apart: 11 would mean that the dead label's
    // count completed too.
    Helper::AnimateNumberForTextRoundUp(survivor, 0, 100, 1.0f, "", "", [&] { completions += 10; });
    engine.Run(10, FRAME);
    engine::Object::Destroy(&label.GetGameObject());
    engine.Run(120, FRAME);
    EXPECT_EQ(completions, 10) << "only the count whose label lives completes";
}

// A component to run the routine on.
struct Host : engine::Component {};

TEST_F(HelperCountUp, TheCountRoutineInterpolatesOnScaledTimeAndEndsOnTheTarget) {
    Host& host = engine::GameObject::Create("Host").AddComponent<Host>();
    engine.Tick(FRAME);
    host.StartRoutine(
        Helper::AnimateNumberForTextCorutine(label, 100, 200, 1.0f, "+", [&] { ++completions; }));
    // No frame has passed since StartRoutine, so the routine writes its starting number at once.
    EXPECT_EQ(label.Text(), "+100");
    engine.Run(30, FRAME);
    const int halfway = std::stoi(label.Text().substr(1));
    // One frame moves the count by about 1.7, so the tolerance of 2 absorbs a single frame's
    // offset.
    EXPECT_NEAR(halfway, 150, 2) << "linear in time";
    engine::Time::SetTimeScale(0.0f);
    // A full second of real frames, enough to finish the count if it ran on unscaled time.
    engine.Run(60, FRAME);
    EXPECT_EQ(std::stoi(label.Text().substr(1)), halfway) << "scaled time stands still";
    EXPECT_EQ(completions, 0);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(engine.RunUntil([&] { return completions == 1; }, 40, FRAME));
    EXPECT_EQ(label.Text(), "+200");

    // A label destroyed mid-way ends the routine without its callback.
    engine::Label& doomed = engine::CreateUIObject("Doomed").AddComponent<engine::Label>();
    host.StartRoutine(Helper::AnimateNumberForTextCorutine(doomed, 0, 10, 1.0f, "", [&] { ++completions; }));
    engine.Run(5, FRAME);
    engine::Object::Destroy(&doomed.GetGameObject());
    // 90 frames outlast the one-second count, so the total staying at 1, from the first count,
    // shows that this callback was dropped.
    engine.Run(90, FRAME);
    EXPECT_EQ(completions, 1);
}

} // namespace
