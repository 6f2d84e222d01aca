/*
 * Tests the rich-text parser, tag stripping and UTF-8 decoding, first with tables of exact results
 * and then with random input. T, Sprite and Space build expected runs, and ExpectRuns parses a
 * text at base size 36 and compares run by run. The random test has no expected runs: it builds
 * texts from fragments or by editing seeds and leaves the verdict to CheckRichText.
 */
#include "RichTextInvariants.h"

#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A run as the tables write it: kind, text or sprite or space, size, voffset, colour as hex
// ("" for the label's own).
struct R {
    RichTextKind kind;
    std::string text;
    // One field serves both kinds; indices this small are exact in a float.
    float value; // sprite index or space
    float size;
    float voffset;
    std::string color;
};
// The default size is the base size ExpectRuns parses with, so a table names a size only where a
// tag changed it.
R T(std::string text, float size = 36, float voffset = 0, std::string color = "") {
    return {RichTextKind::Text, std::move(text), 0, size, voffset, std::move(color)};
}
R Sprite(int index, float size = 36, float voffset = 0, std::string color = "") {
    return {RichTextKind::Sprite, "", static_cast<float>(index), size, voffset, std::move(color)};
}
R Space(float space, float size = 36, float voffset = 0, std::string color = "") {
    return {RichTextKind::Space, "", space, size, voffset, std::move(color)};
}

std::string Hex(const RichTextRun& run) {
    if (!run.hasColor) {
        return "";
    }
    std::string out = "#";
    const char* digits = "0123456789ABCDEF";
    for (int c = 0; c < 4; ++c) {
        const int v = static_cast<int>(run.color[c] * 255.0f + 0.5f);
        out += digits[v / 16];
        out += digits[v % 16];
    }
    return out;
}

void ExpectRuns(const std::string& text, const std::vector<R>& expected) {
    SCOPED_TRACE(text);
    const auto runs = RichText::Parse(text, 36.0f);
    // Ends this helper on a mismatch, so the loop can index both lists with the same i.
    ASSERT_EQ(runs.size(), expected.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        const RichTextRun& run = runs[i];
        const R& e = expected[i];
        EXPECT_EQ(run.kind, e.kind);
        // Only the field that belongs to the run's kind is compared; size, offset and colour apply
        // to all three kinds.
        if (e.kind == RichTextKind::Text) {
            EXPECT_EQ(run.text, e.text);
        } else if (e.kind == RichTextKind::Sprite) {
            EXPECT_EQ(run.sprite, static_cast<int>(e.value));
        } else {
            EXPECT_NEAR(run.space, e.value, 1e-4f);
        }
        EXPECT_NEAR(run.size, e.size, 1e-4f);
        EXPECT_NEAR(run.voffset, e.voffset, 1e-4f);
        EXPECT_EQ(Hex(run), e.color);
    }
}

TEST(RichText, TagsBecomeStyledRuns) {
    // The game's own texts.
    ExpectRuns("已收集: <color=#33ECAA><size=+15><sprite=1><space=10rm>1.2K",
               {T("已收集: "), Sprite(1, 51, 0, "#33ECAAFF"), Space(10, 51, 0, "#33ECAAFF"),
                T("1.2K", 51, 0, "#33ECAAFF")});
    // The sprite gets 36 + 8 = 44 and offset -4. Both tags are closed before the space, which is
    // therefore back at 36 and 0.
    ExpectRuns("<voffset=-4rm><size=+8><sprite=1></size></voffset><space=10rm>12",
               {Sprite(1, 44, -4), Space(10), T("12")});
    // 1.3em of 36 is 46.8. Closing the size does not touch the offset, as each property is tracked
    // on its own.
    ExpectRuns("<size=1.3em><voffset=-5rm><sprite=1><space=12rm></size>1K",
               {Sprite(1, 46.8f, -5), Space(12, 46.8f, -5), T("1K", 36, -5)}); // the offset stays open
    // Colours, with alpha, nested, any letter case, quoted.
    ExpectRuns("<color=#FF000080>a</color>b", {T("a", 36, 0, "#FF000080"), T("b")});
    // Colours nest: closing the green one brings back red, and closing red brings back the label's
    // own colour.
    ExpectRuns("<color=#ff0000>r<color=#00FF00>g</color>r</color>n",
               {T("r", 36, 0, "#FF0000FF"), T("g", 36, 0, "#00FF00FF"), T("r", 36, 0, "#FF0000FF"), T("n")});
    ExpectRuns("<COLOR=\"#0000ff\">x</Color>", {T("x", 36, 0, "#0000FFFF")});
    // Sizes: absolute, relative to the size in effect, em and percent; closing returns to the
    // size before the opening tag.
    ExpectRuns("<size=-6>a<size=50%>b</size>c</size>d", {T("a", 30), T("b", 15), T("c", 30), T("d")});
    // The second size is relative to the first: 2em of 20 is 40.
    ExpectRuns("<size=20px>a<size=2em>b", {T("a", 20), T("b", 40)});
    // 36 - 100 would be -64 and is held at 0; the text still yields a run.
    ExpectRuns("<size=-100>gone", {T("gone", 0)}); // never below 0
    // Lengths in em follow the size in effect; voffset up is positive.
    ExpectRuns("<size=20><space=0.5em><voffset=10%>x</voffset>", {Space(10, 20), T("x", 20, 2)});
    // Unlike a size, a space may be negative.
    ExpectRuns("<space=-3>", {Space(-3)});
    ExpectRuns("<sprite=0><sprite=\"12\">", {Sprite(0), Sprite(12)});
    // A closing tag with nothing open is consumed and changes nothing.
    ExpectRuns("a</size>b</color>c", {T("a"), T("b"), T("c")});
    ExpectRuns("", {});
    // A stray '<' before a real tag stays text.
    ExpectRuns("<<size=10>x", {T("<"), T("x", 10)});
}

TEST(RichText, UnknownOrMalformedTagsArePlainText) {
    // Each entry breaks one rule of the tag syntax: colours take six or eight hex digits, so five
    // and seven are refused; numbers need a valid form and a known unit; sprite indices are short
    // whole numbers without sign; blanks and unpaired quotes are not accepted. Brackets that form
    // no tag at all are here too.
    const char* cases[] = {
        "<b>bold</b>",
        "<color=red>x",
        "<color=#12345>x",
        "<color=#GGGGGG>x",
        "<color=#1234567>x",
        "<color>x",
        "<size=>x",
        "<size=abc>x",
        "<size=10pt>x",
        "<size=+>x",
        "<size=1.2.3>x",
        "<size=1234567890>x",
        "<sprite=-1>x",
        "<sprite=1.5>x",
        "<sprite>x",
        "<sprite=1 >x",
        "<sprite=1234567>x",
        "<space=10xx>x",
        "<voffset=--4>x",
        "< size=5>x",
        "<size =5>x",
        "<=5>x",
        "</b>x",
        "</color x>x",
        "</>x",
        "<>x",
        "a < b > c",
        "<",
        "<size=10",
        "x>",
        "<size=\"10>x",
        "<sprite=1<sprite=2>",
        "<color=#FFFFFF\"\">",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        if (std::string(text) == "<sprite=1<sprite=2>") {
            // The first bracket is never closed; the second tag stands.
            ExpectRuns(text, {T("<sprite=1"), Sprite(2)});
            continue;
        }
        // The whole text must come back as one run, so a refused tag neither disappears nor splits
        // the text around it.
        ExpectRuns(text, {T(text)});
    }
    // A bracket longer than any tag is text, even if it looks like one.
    const std::string longTag = "<size=" + std::string(70, '1') + ">";
    // This bracket is 6 + 70 + 1 = 77 characters long.
    ExpectRuns(longTag, {T(longTag)});
}

TEST(RichText, StripTagsKeepsOnlyTheText) {
    EXPECT_EQ(RichText::StripTags("已收集: <color=#33ECAA><size=+15><sprite=1><space=10rm>1.2K"),
              "已收集: 1.2K");
    // An unknown tag counts as text and survives stripping, while the valid size tag goes.
    EXPECT_EQ(RichText::StripTags("<b>x</b><size=5>y"), "<b>x</b>y");
}

TEST(RichText, Utf8DecodingReplacesEveryMalformedByteAndAlwaysAdvances) {
    struct Case {
        std::string bytes;
        std::vector<char32_t> decoded;
    };
    // Each byte that cannot be part of a valid sequence gives its own U+FFFD, so a surrogate's
    // three bytes give three. In the valid first case E5 B7 B2 carries the bits 5, 37 and 32
    // (hex), which join to 5DF2.
    const Case cases[] = {
        {"a\xE5\xB7\xB2", {U'a', 0x5DF2}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},                         // overlong '/'
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},             // a surrogate
        {"\xE5\xB7", {0xFFFD, 0xFFFD}},                         // cut short
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}}, // beyond U+10FFFF
        {"\x80z", {0xFFFD, U'z'}},
        {"\xFF", {0xFFFD}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> decoded;
        // The loop has no step of its own: DecodeUtf8 moves i forward. The assertion below turns a
        // decoder that stays in place into a failure instead of an endless loop.
        for (std::size_t i = 0; i < c.bytes.size();) {
            const std::size_t before = i;
            decoded.push_back(DecodeUtf8(c.bytes, i));
            ASSERT_GT(i, before);
        }
        EXPECT_EQ(decoded, c.decoded) << c.bytes.size() << " bytes";
    }
}

// Thousands of generated and mutated texts: the parser never crashes (this runs under the
// sanitizers too), never loses or invents a byte, and lays everything out finitely.
TEST(RichText, RandomAndMutatedTextsKeepTheParserSound) {
    // Whole tags, halves of tags, loose punctuation and pieces of UTF-8 sequences, so that joining
    // them yields both valid and broken markup. The zero byte needs the count constructor, because
    // a "\0" literal would convert to an empty string.
    const std::vector<std::string> fragments = {
        "<color=#33ECAA>",
        "<color=#12345678>",
        "</color>",
        "<size=+15>",
        "<size=-8>",
        "<size=1.3em>",
        "<size=40>",
        "<size=50%>",
        "</size>",
        "<sprite=1>",
        "<sprite=0>",
        "<space=10rm>",
        "<space=-2em>",
        "<voffset=-4rm>",
        "<voffset=5>",
        "</voffset>",
        "<",
        ">",
        "=",
        "#",
        "/",
        "\"",
        "em",
        "rm",
        "%",
        "+",
        "-",
        ".",
        "1",
        "9",
        "size",
        "color",
        "sprite",
        "已收集",
        "$",
        " ",
        "\n",
        "1.2K",
        "\xE5",
        "\xB7\xB2",
        "\xFF",
        "\xC0",
        "\x80",
        "<b>",
        "<size=",
        "<color=#",
        "<sprite=",
        std::string(1, '\0'),
    };
    const std::vector<std::string> seeds = {
        "已收集: <color=#33ECAA><size=+15><sprite=1><space=10rm>1.2K",
        "<voffset=-4rm><size=+8><sprite=1></size></voffset><space=10rm>12.3K",
        "<size=1.3em><voffset=-5rm><sprite=1><space=12rm></size>1K",
        "Level 12",
    };
    // The fixed seed makes a failure repeatable with the same build. Another standard library or
    // compiler may produce other texts, since the distribution's algorithm and the order of
    // evaluating arguments are not fixed by the language.
    std::mt19937 random(20240611u);
    // Returns an index in 0..n-1. n must be at least 1, because n - 1 would wrap around for 0.
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    int checked = 0;
    for (int i = 0; i < 6000; ++i) {
        std::string text;
        if (i % 2 == 0) {
            // Between 0 and 23 fragments, so the empty text comes up too.
            const std::size_t count = pick(24);
            for (std::size_t k = 0; k < count; ++k) {
                text += fragments[pick(fragments.size())];
            }
        } else {
            text = seeds[pick(seeds.size())];
            const std::size_t edits = 1 + pick(6);
            // An erase can use up the whole text, and pick(0) must then not be reached.
            for (std::size_t k = 0; k < edits && !text.empty(); ++k) {
                const std::size_t at = pick(text.size());
                switch (pick(4)) {
                case 0:
                    // Removes one to four bytes; erase stops at the end of the text by itself.
                    text.erase(at, 1 + pick(4));
                    break;
                case 1:
                    text.insert(at, fragments[pick(fragments.size())]);
                    break;
                case 2:
                    // Any byte value may land here, including zero and bytes that break a UTF-8
                    // sequence.
                    text[at] = static_cast<char>(pick(256));
                    break;
                default:
                    // Repeats up to 11 bytes of the text elsewhere in it. substr returns a copy,
                    // so the insertion does not read from the string it is changing.
                    text.insert(at, text.substr(pick(text.size()), pick(12)));
                    break;
                }
            }
        }
        const std::string failure = uitest::CheckRichText(text);
        // Stops at the first failure and prints the property that broke along with the text that
        // broke it.
        ASSERT_TRUE(failure.empty()) << failure << " for \"" << text << "\"";
        ++checked;
    }
    EXPECT_EQ(checked, 6000);
}

} // namespace
