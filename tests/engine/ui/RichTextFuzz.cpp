// The rich-text parser and layout under arbitrary input.
//
// In the test program the randomized test calls CheckRichText directly. For a coverage-guided
// run, build this file with libFuzzer (its own main) from the repository root:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -DHARVEST_RICHTEXT_FUZZER -I.
//     tests/engine/ui/RichTextFuzz.cpp engine/ui/RichText.cpp engine/ui/TextLayout.cpp
//     engine/ui/Font.cpp engine/base/Log.cpp -lfmt -o richtext_fuzz
// (one command line)
//   ./richtext_fuzz -max_len=256 -max_total_time=60
#include "RichTextInvariants.h"

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace uitest {
namespace {

// Compares the name without regard to ASCII case; lowerName must already be in lower case. The
// length test keeps every index in range: the shortest source it lets through, such as "<sprite>",
// has '>' where '=' is required and so is refused.
bool StartsWithTag(std::string_view source, std::string_view lowerName) {
    if (source.size() < lowerName.size() + 2 || source[0] != '<' || source.back() != '>') {
        return false;
    }
    for (std::size_t i = 0; i < lowerName.size(); ++i) {
        char c = source[1 + i];
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (c != lowerName[i]) {
            return false;
        }
    }
    return source[1 + lowerName.size()] == '=';
}

// Rejects NaN and infinities as well as values beyond the bound in either direction.
bool Finite(float v, float bound) {
    return std::isfinite(v) && std::abs(v) <= bound;
}

// What lies between runs must be recognised tags only: it starts with '<', ends with '>', and
// parses into no run at all.
std::string CheckGap(std::string_view text, std::size_t from, std::size_t to) {
    // Adjacent runs leave no gap, and front() and back() must not be called on an empty view.
    if (from == to) {
        return {};
    }
    const std::string_view gap = text.substr(from, to - from);
    if (gap.front() != '<' || gap.back() != '>' || !engine::RichText::Parse(gap, 36.0f).empty()) {
        return "bytes " + std::to_string(from) + ".." + std::to_string(to) + " vanished without being tags";
    }
    return {};
}

} // namespace

// Walks the runs in source order with `at` marking the end of the last one, so each byte must fall
// either in a run or in a gap made of tags. For "a</size>b" the runs cover 0..1 and 8..9, and
// CheckGap gets 1..8. The finished runs are then laid out and the result is checked too.
std::string CheckRichText(std::string_view text) {
    const auto runs = engine::RichText::Parse(text, 36.0f);
    std::size_t at = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const engine::RichTextRun& run = runs[i];
        const std::string where = "run " + std::to_string(i) + ": ";
        // Must come before the substr calls, which rely on an ordered, non-empty range within the
        // text.
        if (run.sourceBegin < at || run.sourceEnd <= run.sourceBegin || run.sourceEnd > text.size()) {
            return where + "source range out of order";
        }
        if (std::string gap = CheckGap(text, at, run.sourceBegin); !gap.empty()) {
            return where + gap;
        }
        const std::string_view source = text.substr(run.sourceBegin, run.sourceEnd - run.sourceBegin);
        switch (run.kind) {
        case engine::RichTextKind::Text:
            if (run.text != source) {
                return where + "text differs from its source";
            }
            break;
        case engine::RichTextKind::Sprite:
            if (!StartsWithTag(source, "sprite") || run.sprite < 0) {
                return where + "sprite without a sprite tag";
            }
            break;
        case engine::RichTextKind::Space:
            if (!StartsWithTag(source, "space") || !Finite(run.space, 10000.0f)) {
                return where + "space without a space tag";
            }
            break;
        }
        if (!Finite(run.size, 10000.0f) || run.size < 0.0f || !Finite(run.voffset, 10000.0f)) {
            return where + "size or offset out of range";
        }
        for (int c = 0; c < 4; ++c) {
            // Written as a negated range test so that NaN fails it as well.
            if (!(run.color[c] >= 0.0f && run.color[c] <= 1.0f)) {
                return where + "colour out of range";
            }
        }
        at = run.sourceEnd;
    }
    // Tags after the last run are checked here. A text made of tags that yield no run, such as
    // "<size=10>", is covered by this call alone.
    if (std::string gap = CheckGap(text, at, text.size()); !gap.empty()) {
        return "end: " + gap;
    }
    const engine::TextLayout layout = engine::TextLayout::Build(runs, *engine::Font::Default(), 36.0f);
    if (!(layout.width >= 0.0f) || !std::isfinite(layout.width) || !(layout.height >= 0.0f) ||
        !std::isfinite(layout.height)) {
        return "layout size not finite";
    }
    for (const engine::TextGlyph& g : layout.glyphs) {
        // A glyph's line number has to index an existing entry of the layout's lines.
        if (!std::isfinite(g.position.x) || !std::isfinite(g.position.y) || g.line < 0 ||
            static_cast<std::size_t>(g.line) >= layout.lines.size()) {
            return "glyph misplaced";
        }
    }
    return {};
}

} // namespace uitest

#ifdef HARVEST_RICHTEXT_FUZZER
// The length travels with the view, so zero bytes inside the input are kept. libFuzzer notices
// failures as crashes, so a broken property has to abort.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure =
        uitest::CheckRichText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!failure.empty()) {
        std::abort();
    }
    return 0;
}
#endif
