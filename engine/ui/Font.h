#pragma once
// Font: the metrics of a TrueType face, for measuring and laying out text.
//
// Fonts are loaded once per (file, face) into a process-wide cache and shared; Font::Default()
// is the default text face (WenQuanYi Micro Hei, face 0: Latin and Chinese). A file that cannot
// be read or parsed logs one clear error and yields a fallback font with simple metrics (half an
// em per character, a full em for Chinese, Japanese and Korean ones), so text still measures and
// nothing crashes. Metrics are in ems: multiply by the font size for canvas units.
//
// Font is safe to use from any thread once loaded; it is immutable.
//
// Font DOES NOT rasterise; a render back end does, from Data() and FaceOffset().
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Font {
public:
    static constexpr const char* DEFAULT_PATH = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static constexpr int DEFAULT_FACE = 0;

    // The cached font of `path` (face `face` of a collection), loading it on first use.
    static std::shared_ptr<const Font> Load(const std::string& path, int face = 0);
    // The default text font; SetDefault changes which file later calls return (the browser
    // build points it at a subset shipped with the assets).
    static std::shared_ptr<const Font> Default();
    static void SetDefault(std::string path, int face = 0);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Path() const { return _path; }
    int Face() const { return _face; }
    bool IsFallback() const { return _impl == nullptr; } // the file could not be used

    float Ascent() const { return _ascent; }   // ems above the baseline
    float Descent() const { return _descent; } // ems below the baseline, negative
    float LineGap() const { return _lineGap; }
    float LineHeight() const { return _ascent - _descent + _lineGap; }

    bool HasGlyph(char32_t codepoint) const;
    // The pen advance of a character, in ems (a missing character advances by the face's
    // placeholder glyph).
    float Advance(char32_t codepoint) const;
    // The extra advance between two neighbouring characters, in ems (usually negative or 0).
    float Kerning(char32_t left, char32_t right) const;

    // The file's bytes and the face's offset in them, for a rasteriser. Empty for a fallback.
    std::span<const unsigned char> Data() const { return _bytes; }
    int FaceOffset() const { return _offset; }

private:
    struct Impl;
    Font(std::string path, int face);
    int GlyphOf(char32_t codepoint) const;
    void ReleaseBytes(); // unmaps or frees the file's bytes

    std::string _path;
    int _face = 0;
    std::vector<unsigned char> _data;      // the file's bytes where it could not be mapped
    std::span<const unsigned char> _bytes; // the mapping or _data
    int _offset = 0;
    std::unique_ptr<Impl> _impl;
    float _ascent = 0.8f;
    float _descent = -0.2f;
    float _lineGap = 0.0f;
    float _asciiAdvance[128] = {};
};

} // namespace engine
