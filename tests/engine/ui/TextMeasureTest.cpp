#include "UiTestSupport.h"

#include "engine/base/Log.h"

#include <stb/stb_truetype.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The width of plain text straight from stb_truetype on the font file: the glyphs' advances plus
// the kerning of each neighbouring pair, at `size` pixels per em.
class StbReference {
public:
    StbReference() {
        std::ifstream in(Font::DEFAULT_PATH, std::ios::binary);
        _data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        _ok = !_data.empty() &&
              stbtt_InitFont(&_info, _data.data(), stbtt_GetFontOffsetForIndex(_data.data(), 0));
    }
    bool Ok() const { return _ok; }
    float Width(const std::u32string& text, float size) const {
        const float scale = stbtt_ScaleForMappingEmToPixels(&_info, size);
        float width = 0.0f;
        for (std::size_t i = 0; i < text.size(); ++i) {
            int advance = 0;
            int bearing = 0;
            stbtt_GetCodepointHMetrics(&_info, static_cast<int>(text[i]), &advance, &bearing);
            width += static_cast<float>(advance) * scale;
            if (i > 0) {
                width += static_cast<float>(stbtt_GetCodepointKernAdvance(
                             &_info, static_cast<int>(text[i - 1]), static_cast<int>(text[i]))) *
                         scale;
            }
        }
        return width;
    }
    float LineHeight(float size) const {
        int ascent = 0;
        int descent = 0;
        int gap = 0;
        stbtt_GetFontVMetrics(&_info, &ascent, &descent, &gap);
        return static_cast<float>(ascent - descent + gap) * stbtt_ScaleForMappingEmToPixels(&_info, size);
    }

private:
    std::vector<unsigned char> _data;
    stbtt_fontinfo _info{};
    bool _ok = false;
};

class TextMeasure : public ::testing::Test {
protected:
    TextMeasure() : label(CreateUIObject("Money").AddComponent<Label>()) {}
    Engine engine;
    Label& label;
    StbReference stb;
};

TEST_F(TextMeasure, ChineseTextMeasuresWithTheRealAdvances) {
    ASSERT_TRUE(stb.Ok()) << "the font " << Font::DEFAULT_PATH << " is installed by scripts/deps.sh";
    ASSERT_FALSE(Font::Default()->IsFallback());
    for (const char32_t c : U"已收集") {
        if (c != 0) {
            EXPECT_TRUE(Font::Default()->HasGlyph(c));
        }
    }
    label.FontSize = 36;
    label.SetText("已收集: 1.2K $");
    const float width = label.PreferredWidth();
    EXPECT_GT(width, 3 * 36.0f); // three full-width characters and more
    EXPECT_NEAR(width, stb.Width(U"已收集: 1.2K $", 36), 1e-3f);
    EXPECT_NEAR(label.PreferredHeight(), stb.LineHeight(36), 1e-3f);
    // Kerning counts: "AV" is narrower than its two letters apart.
    label.SetText("AV");
    EXPECT_NEAR(label.PreferredWidth(), stb.Width(U"AV", 36), 1e-3f);
    EXPECT_LT(label.PreferredWidth(), stb.Width(U"A", 36) + stb.Width(U"V", 36));
    // The cached layout follows a new size.
    label.FontSize = 72;
    EXPECT_NEAR(label.PreferredWidth(), stb.Width(U"AV", 72), 1e-3f);
}

TEST_F(TextMeasure, TagsSpritesAndLinesAddUp) {
    ASSERT_TRUE(stb.Ok());
    label.FontSize = 36;
    // The cycle-end headline: text, then at 51 units the money sprite (a line-high square), a
    // 10-unit space and the amount.
    label.SetText("已收集: <color=#33ECAA><size=+15><sprite=1><space=10rm>1.2K");
    EXPECT_NEAR(label.PreferredWidth(),
                stb.Width(U"已收集: ", 36) + stb.LineHeight(51) + 10 + stb.Width(U"1.2K", 51), 1e-3f);
    EXPECT_NEAR(label.PreferredHeight(), stb.LineHeight(51), 1e-3f); // the tallest size sets the line
    ASSERT_EQ(label.Layout().sprites.size(), 1u);
    const TextSprite& money = label.Layout().sprites[0];
    EXPECT_EQ(money.index, 1);
    EXPECT_NEAR(money.side, stb.LineHeight(51), 1e-3f);

    label.SetText("<size=72>A</size>\nbb\n");
    EXPECT_NEAR(label.PreferredHeight(), stb.LineHeight(72) + 2 * stb.LineHeight(36), 1e-3f);
    EXPECT_NEAR(label.PreferredWidth(), std::max(stb.Width(U"A", 72), stb.Width(U"bb", 36)), 1e-3f);
    label.SetText("");
    EXPECT_EQ(label.PreferredSize(), glm::vec2(0.0f));
}

// Captures the errors logged while it lives, and puts the log back however the test ends.
class ErrorCapture {
public:
    ErrorCapture()
        : _previous(Log::SetSink([this](LogLevel level, std::string_view message) {
              if (level == LogLevel::Error) {
                  errors.emplace_back(message);
              }
          })) {
        Log::SetEcho(false);
    }
    ~ErrorCapture() {
        Log::SetEcho(true);
        Log::SetSink(std::move(_previous));
    }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    std::vector<std::string> errors;

private:
    Log::Sink _previous;
};

TEST_F(TextMeasure, AMissingOrBrokenFontLogsOnceAndMeasuresWithFallbackMetrics) {
    ErrorCapture capture;
    const std::vector<std::string>& errors = capture.errors;

    // Fonts stay cached for the process: fresh names keep a repeated run meaningful.
    static int run = 0;
    const std::string suffix = std::to_string(++run);
    const std::string missing = "/nonexistent/harvest-test-font-" + suffix + ".ttf";
    auto font = Font::Load(missing);
    EXPECT_TRUE(font->IsFallback());
    EXPECT_EQ(Font::Load(missing), font); // cached: loaded and reported once
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(missing), std::string::npos);
    label.SetFont(font);
    label.FontSize = 40;
    label.SetText("ab已");
    EXPECT_FLOAT_EQ(label.PreferredWidth(), (0.5f + 0.5f + 1.0f) * 40);
    EXPECT_GT(label.PreferredHeight(), 0.0f);

    // A file that is no font, and a face the collection does not have.
    const char* root = std::getenv("HARVEST_TEST_TMP");
    const std::filesystem::path dir = std::filesystem::path(root ? root : "/tmp") / "ui-font-test";
    std::filesystem::create_directories(dir);
    const std::string junk = (dir / ("junk-" + suffix + ".ttf")).string();
    std::ofstream(junk) << "this is not a font";
    EXPECT_TRUE(Font::Load(junk)->IsFallback());
    EXPECT_TRUE(Font::Load(Font::DEFAULT_PATH, 7)->IsFallback());
    EXPECT_EQ(errors.size(), run == 1 ? 3u : 2u); // the missing face is reported by the first run only
    std::filesystem::remove_all(dir);
}

} // namespace
