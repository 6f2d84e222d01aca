// The label's inline tags: parsing never fails, the runs lie in source order without overlapping,
// inside the text, and sizes and lengths stay within their clamps.
#include "fuzz/FuzzTarget.h"

#include "engine/ui/RichText.h"

#include <cmath>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const float base = size > 0 ? static_cast<float>(data[0]) : 24.0f;
    const std::vector<engine::RichTextRun> runs = engine::RichText::Parse(text, base);
    std::size_t end = 0;
    for (const engine::RichTextRun& run : runs) {
        FUZZ_EXPECT(run.sourceBegin >= end && run.sourceBegin <= run.sourceEnd && run.sourceEnd <= size);
        end = run.sourceEnd;
        FUZZ_EXPECT(std::isfinite(run.size) && run.size >= 0.0f && run.size <= 10000.0f);
        FUZZ_EXPECT(std::isfinite(run.voffset) && std::isfinite(run.space));
        if (run.kind == engine::RichTextKind::Text) {
            FUZZ_EXPECT(run.text == text.substr(run.sourceBegin, run.sourceEnd - run.sourceBegin));
        }
    }
    const std::string stripped = engine::RichText::StripTags(text);
    FUZZ_EXPECT(stripped.size() <= size);
    // Parsing into storage that held other runs gives the same runs.
    std::vector<engine::RichTextRun> reused = engine::RichText::Parse("<size=3>x</size><sprite=2>", 10.0f);
    engine::RichText::Parse(text, base, reused);
    FUZZ_EXPECT(reused.size() == runs.size());
    return 0;
}
