#pragma once
// RichText: the inline tags of label texts, parsed into runs.
//
// Tags (names in any letter case, a value may be wrapped in double quotes):
//   <color=#RRGGBB>, <color=#RRGGBBAA>   text colour, until </color>
//   <size=N>, <size=Npx>                 N canvas units
//   <size=+N>, <size=-N>                 the size in effect plus or minus N (units as below)
//   <size=Nem>, <size=N%>                N times (N percent of) the size in effect
//                                        ... each size until </size>
//   <sprite=N>                           icon N of the label's sprite sheet, as a box as tall as
//                                        the line at the size in effect
//   <space=N>                            horizontal space; N may be negative
//   <voffset=N>                          raises the following content by N (lowers when
//                                        negative), until </voffset>
// Lengths of space and voffset take the units "" or "px" or "rm" (canvas units, the reference
// resolution's pixels), "em" (times the size in effect) or "%" (percent of it).
//
// Rules: open tags nest and a closing tag returns to the value before its opening tag; a closing
// tag with nothing open changes nothing and is not shown. Anything else between '<' and '>' that
// is not exactly one of these (unknown names, missing or malformed values, stray characters) is
// plain text and shown as written; a '<' without a closing '>' is plain text. Parsing never
// fails. Sizes are clamped to 0..10000, lengths to -10000..10000.
#include <glm/glm.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RichTextKind { Text, Sprite, Space };

struct RichTextRun {
    RichTextKind kind = RichTextKind::Text;
    std::string text;      // Text: the characters, UTF-8, newlines included
    int sprite = -1;       // Sprite: the index
    float space = 0.0f;    // Space: the advance, canvas units
    float size = 0.0f;     // the font size in effect, canvas units
    float voffset = 0.0f;  // canvas units, up
    bool hasColor = false; // false: the label's colour
    glm::vec4 color{1.0f};
    // The bytes of the source text this run came from: for text, exactly its characters; for a
    // sprite or space, its tag. Runs are in source order and never overlap; what lies between
    // them is recognised tags.
    std::size_t sourceBegin = 0;
    std::size_t sourceEnd = 0;
};

class RichText {
public:
    // Parses `text` for a label of font size `baseSize` (canvas units).
    static std::vector<RichTextRun> Parse(std::string_view text, float baseSize);
    // The same into `out`, replacing what it held (its storage is reused).
    static void Parse(std::string_view text, float baseSize, std::vector<RichTextRun>& out);
    // The text with every recognised tag taken out (sprites and spaces too).
    static std::string StripTags(std::string_view text);
};

// Decodes one UTF-8 character at `index` and moves `index` past it. A malformed sequence
// (stray continuation byte, truncated, overlong, surrogate, beyond U+10FFFF) decodes as U+FFFD
// and consumes one byte, so decoding always makes progress.
char32_t DecodeUtf8(std::string_view text, std::size_t& index);

} // namespace engine
