/*
 * Turns marked-up label text into styled runs in one left-to-right pass. At each opening bracket
 * the parser tries to read a tag. A recognised one closes the text gathered so far under the old
 * style, then changes the style or adds a sprite or space run; a refused one falls through as
 * ordinary characters. Each kind of style has its own stack, so closing one leaves the others
 * alone. Stripping tags reuses the same parse, while the UTF-8 decoder works separately on the
 * text it is given.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr std::size_t MAX_TAG_LENGTH = 64; // '<' to '>' inclusive; longer brackets are text
constexpr int MAX_DIGITS = 9;
constexpr float MAX_SIZE = 10000.0f;
constexpr float MAX_LENGTH = 10000.0f;

// Folds ASCII letters only, so the bytes of multi-byte UTF-8 characters pass through unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only text is folded; lowerName must already be lower case or it can never match.
bool Is(std::string_view text, std::string_view lowerName) {
    if (text.size() != lowerName.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Lower(text[i]) != lowerName[i]) {
            return false;
        }
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = Lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool ParseColor(std::string_view v, glm::vec4& out) {
    // The exact length check makes every digit pair below complete, so v[2 + c * 2] stays in
    // range.
    if ((v.size() != 7 && v.size() != 9) || v[0] != '#') {
        return false;
    }
    // Alpha keeps this 1 when only six digits are given: #FF8000 becomes 1, 128/255, 0, 1.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t c = 0; c * 2 + 1 < v.size(); ++c) {
        const int hi = HexDigit(v[1 + c * 2]);
        const int lo = HexDigit(v[2 + c * 2]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

enum class Unit { Pixels, Em, Percent };

struct Number {
    float value = 0.0f; // signed
    // True when a sign was written, even a plus. Only size tags read it; offsets and spaces use
    // just the signed value.
    bool relative = false;
    Unit unit = Unit::Pixels;
};

// [+|-] digits [. digits] [px|rm|em|%], at most MAX_DIGITS digits in all.
bool ParseNumber(std::string_view v, Number& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) {
        negative = v[i] == '-';
        // Set here and never cleared, so out must arrive freshly constructed. It may also be left
        // set when parsing fails later.
        out.relative = true;
        ++i;
    }
    double value = 0.0;
    double scale = 0.1;
    int digits = 0;
    bool dot = false;
    for (; i < v.size(); ++i) {
        const char c = v[i];
        if (c >= '0' && c <= '9') {
            // Digits on both sides of the dot and leading zeros all count; a tenth rejects the
            // whole value instead of being cut off.
            if (++digits > MAX_DIGITS) {
                return false;
            }
            if (dot) {
                value += (c - '0') * scale;
                scale *= 0.1;
            } else {
                value = value * 10.0 + (c - '0');
            }
        } else if (c == '.' && !dot) {
            dot = true;
        } else {
            // The first other character, a second dot included, starts the unit. So 1.2.3 fails
            // because .3 is no unit, while -1.5em gives -1.5 in Em.
            break;
        }
    }
    // One digit on either side of the dot is enough: .5 and 5. both pass, a lone sign or dot does
    // not.
    if (digits == 0) {
        return false;
    }
    const std::string_view unit = v.substr(i);
    if (unit.empty() || Is(unit, "px") || Is(unit, "rm")) {
        out.unit = Unit::Pixels;
    } else if (Is(unit, "em")) {
        out.unit = Unit::Em;
    } else if (unit == "%") {
        out.unit = Unit::Percent;
    } else {
        return false;
    }
    out.value = static_cast<float>(negative ? -value : value);
    return true;
}

bool ParseIndex(std::string_view v, int& out) {
    // Six digits at most keep the value within 999999, so the int cannot overflow. Signs are
    // refused, and whether a sheet has that index is not checked here.
    if (v.empty() || v.size() > 6) {
        return false;
    }
    int value = 0;
    for (const char c : v) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

// Em and percent are measured against current, the font size in effect: 150% at size 40 gives 60.
float ToLength(const Number& n, float current) {
    switch (n.unit) {
    case Unit::Em:
        return n.value * current;
    case Unit::Percent:
        return n.value * 0.01f * current;
    case Unit::Pixels:
        break;
    }
    return n.value;
}

float ClampLength(float v) {
    return std::clamp(v, -MAX_LENGTH, MAX_LENGTH);
}

enum class TagKind { OpenColor, OpenSize, OpenVOffset, Sprite, Space, CloseColor, CloseSize, CloseVOffset };

struct Tag {
    TagKind kind = TagKind::OpenColor;
    glm::vec4 color{1.0f};
    Number number;
    int sprite = 0;
    std::size_t end = 0; // one past the '>'
};

// Recognises the tag that starts at text[at] == '<', exactly as RichText.h describes.
bool ParseTag(std::string_view text, std::size_t at, Tag& tag) {
    // The window counts the opening bracket, so the closing one may be at most 63 bytes after it.
    // This also bounds the scan for each unmatched bracket.
    const std::size_t limit = std::min(text.size(), at + MAX_TAG_LENGTH);
    std::size_t close = std::string_view::npos;
    for (std::size_t i = at + 1; i < limit; ++i) {
        if (text[i] == '>') {
            close = i;
            break;
        }
        // A second opening bracket makes the first one text; Run then reaches the second and tries
        // it as a tag of its own.
        if (text[i] == '<') {
            return false;
        }
    }
    if (close == std::string_view::npos) {
        return false;
    }
    const std::string_view content = text.substr(at + 1, close - at - 1);
    tag.end = close + 1;
    if (!content.empty() && content[0] == '/') {
        const std::string_view name = content.substr(1);
        if (Is(name, "color")) {
            tag.kind = TagKind::CloseColor;
        } else if (Is(name, "size")) {
            tag.kind = TagKind::CloseSize;
        } else if (Is(name, "voffset")) {
            tag.kind = TagKind::CloseVOffset;
        } else {
            return false;
        }
        return true;
    }
    const std::size_t eq = content.find('=');
    if (eq == std::string_view::npos) {
        return false;
    }
    // Nothing is trimmed, so a space before the equals sign becomes part of the name and the tag
    // stays text.
    const std::string_view name = content.substr(0, eq);
    std::string_view value = content.substr(eq + 1);
    // The length check keeps a single quote character from counting as both the opening and the
    // closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    if (Is(name, "color")) {
        tag.kind = TagKind::OpenColor;
        return ParseColor(value, tag.color);
    }
    if (Is(name, "size")) {
        tag.kind = TagKind::OpenSize;
        return ParseNumber(value, tag.number);
    }
    if (Is(name, "voffset")) {
        tag.kind = TagKind::OpenVOffset;
        return ParseNumber(value, tag.number);
    }
    if (Is(name, "space")) {
        tag.kind = TagKind::Space;
        return ParseNumber(value, tag.number);
    }
    if (Is(name, "sprite")) {
        tag.kind = TagKind::Sprite;
        return ParseIndex(value, tag.sprite);
    }
    return false;
}

struct Style {
    float size = 0.0f;
    float voffset = 0.0f;
    bool hasColor = false;
    glm::vec4 color{1.0f};
};

class Parser {
public:
    Parser(std::string_view text, float baseSize, std::vector<RichTextRun>& runs) : _text(text), _runs(runs) {
        // std::clamp would let NaN through, so non-finite sizes become 0 first.
        _style.size = std::isfinite(baseSize) ? std::clamp(baseSize, 0.0f, MAX_SIZE) : 0.0f;
    }

    void Run() {
        std::size_t i = 0;
        while (i < _text.size()) {
            // Made anew for each character, so a refused tag leaves nothing behind for the next
            // attempt.
            Tag tag;
            if (_text[i] == '<' && ParseTag(_text, i, tag)) {
                // Must come before Apply, because Styled reads the current style. With base size
                // 20, ab, then size=+10, then cd gives ab at 20 and cd at 30.
                Flush(i);
                Apply(tag, i);
                i = tag.end;
                continue;
            }
            // Each recognised tag flushes, so the pending characters are always contiguous in the
            // source and this start with the flush position bounds them exactly.
            if (_pending.empty()) {
                _pendingBegin = i;
            }
            _pending.push_back(_text[i]);
            ++i;
        }
        Flush(_text.size());
    }

private:
    RichTextRun Styled(RichTextKind kind, std::size_t begin, std::size_t end) const {
        RichTextRun run;
        run.kind = kind;
        run.size = _style.size;
        run.voffset = _style.voffset;
        run.hasColor = _style.hasColor;
        run.color = _style.color;
        run.sourceBegin = begin;
        run.sourceEnd = end;
        return run;
    }

    void Flush(std::size_t end) {
        if (_pending.empty()) {
            return;
        }
        RichTextRun run = Styled(RichTextKind::Text, _pendingBegin, end);
        run.text = std::move(_pending);
        // A moved-from string has unspecified contents, and both Run and Flush take an empty
        // _pending to mean that no text run is open.
        _pending.clear();
        _runs.push_back(std::move(run));
    }

    void Apply(const Tag& tag, std::size_t begin) {
        switch (tag.kind) {
        case TagKind::OpenColor:
            _colors.push_back(_style);
            _style.hasColor = true;
            _style.color = tag.color;
            break;
        case TagKind::CloseColor:
            if (!_colors.empty()) {
                // Only the colour fields come back from the saved style, so a size or offset
                // opened inside the colour stays in effect after it closes.
                _style.hasColor = _colors.back().hasColor;
                _style.color = _colors.back().color;
                _colors.pop_back();
            }
            break;
        case TagKind::OpenSize: {
            _sizes.push_back(_style.size);
            const float length = ToLength(tag.number, _style.size);
            // At size 40, +50% gives 40 + 20 = 60 while 50% gives 20; -60 would give -20 and is
            // clamped to 0.
            const float size = tag.number.relative ? _style.size + length : length;
            _style.size = std::clamp(size, 0.0f, MAX_SIZE);
            break;
        }
        case TagKind::CloseSize:
            if (!_sizes.empty()) {
                _style.size = _sizes.back();
                _sizes.pop_back();
            }
            break;
        case TagKind::OpenVOffset:
            _voffsets.push_back(_style.voffset);
            // Replaces the outer offset instead of adding to it. Relative units are resolved now,
            // so a later size change does not rescale it.
            _style.voffset = ClampLength(ToLength(tag.number, _style.size));
            break;
        case TagKind::CloseVOffset:
            if (!_voffsets.empty()) {
                _style.voffset = _voffsets.back();
                _voffsets.pop_back();
            }
            break;
        case TagKind::Sprite: {
            // Run has already flushed the text before the tag, so appending here keeps the runs in
            // source order.
            RichTextRun run = Styled(RichTextKind::Sprite, begin, tag.end);
            run.sprite = tag.sprite;
            _runs.push_back(std::move(run));
            break;
        }
        case TagKind::Space: {
            RichTextRun run = Styled(RichTextKind::Space, begin, tag.end);
            run.space = ClampLength(ToLength(tag.number, _style.size));
            _runs.push_back(std::move(run));
            break;
        }
        }
    }

    std::string_view _text;
    Style _style;
    std::vector<Style> _colors; // the style before each open colour
    std::vector<float> _sizes;
    std::vector<float> _voffsets;
    std::string _pending;
    std::size_t _pendingBegin = 0;
    std::vector<RichTextRun>& _runs;
};

} // namespace

std::vector<RichTextRun> RichText::Parse(std::string_view text, float baseSize) {
    std::vector<RichTextRun> runs;
    Parse(text, baseSize, runs);
    return runs;
}

void RichText::Parse(std::string_view text, float baseSize, std::vector<RichTextRun>& out) {
    // Clears before reading, so text must not view a string held in out.
    out.clear();
    Parser(text, baseSize, out).Run();
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    // The base size is arbitrary, since sizes never affect which characters are kept.
    for (const RichTextRun& run : Parse(text, 1.0f)) {
        if (run.kind == RichTextKind::Text) {
            out += run.text;
        }
    }
    return out;
}

// The caller must ensure index is below text.size(); the lead byte is read unchecked.
char32_t DecodeUtf8(std::string_view text, std::size_t& index) {
    constexpr char32_t REPLACEMENT = 0xFFFD;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(index);
    if (lead < 0x80) {
        ++index;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    // Smallest code point that needs this many bytes. C0 AF decodes to 0x2F, below 0x80, and is
    // refused as overlong.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++index;
        return REPLACEMENT;
    }
    if (index + static_cast<std::size_t>(length) > text.size()) {
        ++index;
        return REPLACEMENT;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(index + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            // Steps over the lead byte only, so a valid character after it survives: E2 41 gives
            // U+FFFD, then A.
            ++index;
            return REPLACEMENT;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        // The remaining continuation bytes are then refused one by one, so the surrogate ED A0 80
        // yields three U+FFFD.
        ++index;
        return REPLACEMENT;
    }
    index += static_cast<std::size_t>(length);
    return cp;
}

} // namespace engine
