#include "engine/ui/Font.h"

#include "engine/base/Log.h"

// The real rectangle packer goes in with the font code: without it stb_truetype compiles its own
// stand-in, and a second user of the packer in the program (the debug panel's font atlas) would
// start packing with one and finish with the other.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <fmt/format.h>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#define FONT_FILE_MMAP 1
#include <sys/mman.h>
#else
#define FONT_FILE_MMAP 0
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace engine {
namespace {

std::mutex g_mutex;
// Fonts stay loaded for the life of the process: every label shares them.
std::map<std::pair<std::string, int>, std::shared_ptr<const Font>>& Cache() {
    static std::map<std::pair<std::string, int>, std::shared_ptr<const Font>> fonts;
    return fonts;
}
std::pair<std::string, int>& DefaultKey() {
    static std::pair<std::string, int> key{Font::DEFAULT_PATH, Font::DEFAULT_FACE};
    return key;
}

// Characters of the scripts that set in full-width cells (Hangul Jamo, CJK punctuation and
// ideographs, kana, Hangul syllables, compatibility ideographs, full-width forms), for the
// fallback metrics.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

} // namespace

struct Font::Impl {
    stbtt_fontinfo info{};
    float emScale = 0.0f; // ems per font unit
};

Font::Font(std::string path, int face) : _path(std::move(path)), _face(face) {
    // A missing or unusable file leaves _impl empty: the fallback metrics apply.
    // The collection is megabytes, of which a face reads a few tables: mapped, only the pages it
    // touches are ever read in. Where mapping is not available (or fails) the file is read into
    // a buffer of its size. C stdio rather than a stream: the browser build carries no iostreams.
    std::FILE* in = std::fopen(_path.c_str(), "rb");
    if (!in) {
        Log::Error(fmt::format("Font: cannot open \"{}\" ({}); text is measured with fallback metrics", _path,
                               std::strerror(errno)));
    } else {
        long size = 0;
        if (std::fseek(in, 0, SEEK_END) == 0) {
            size = std::max(std::ftell(in), 0L);
            std::rewind(in);
        }
#if FONT_FILE_MMAP
        if (size > 0) {
            void* mapped =
                ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, ::fileno(in), 0);
            if (mapped != MAP_FAILED) {
                _bytes = {static_cast<const unsigned char*>(mapped), static_cast<std::size_t>(size)};
            }
        }
#endif
        if (_bytes.empty()) {
            _data.resize(static_cast<std::size_t>(size));
            std::size_t filled = 0;
            for (std::size_t n; filled < _data.size() &&
                                (n = std::fread(_data.data() + filled, 1, _data.size() - filled, in)) > 0;) {
                filled += n;
            }
            _data.resize(filled);
            // Files that cannot tell their size are read chunk by chunk.
            unsigned char chunk[16384];
            for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) {
                _data.insert(_data.end(), chunk, chunk + n);
            }
            _bytes = _data;
        }
        std::fclose(in);
        const int offset = _bytes.empty() || face < 0 ? -1 : stbtt_GetFontOffsetForIndex(_bytes.data(), face);
        auto impl = std::make_unique<Impl>();
        if (offset < 0 || !stbtt_InitFont(&impl->info, _bytes.data(), offset)) {
            Log::Error(
                fmt::format("Font: \"{}\" has no usable TrueType face {}; text is measured with fallback "
                            "metrics",
                            _path, face));
            ReleaseBytes();
        } else {
            _offset = offset;
            impl->emScale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
            int ascent = 0;
            int descent = 0;
            int lineGap = 0;
            stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &lineGap);
            _ascent = static_cast<float>(ascent) * impl->emScale;
            _descent = static_cast<float>(descent) * impl->emScale;
            _lineGap = static_cast<float>(lineGap) * impl->emScale;
            _impl = std::move(impl);
        }
    }
    for (char32_t c = 0; c < 128; ++c) {
        _asciiAdvance[c] = 0.0f;
        if (IsControl(c)) {
            continue;
        }
        if (_impl) {
            int advance = 0;
            int bearing = 0;
            stbtt_GetGlyphHMetrics(&_impl->info, GlyphOf(c), &advance, &bearing);
            _asciiAdvance[c] = static_cast<float>(advance) * _impl->emScale;
        } else {
            _asciiAdvance[c] = 0.5f;
        }
    }
}

Font::~Font() {
    ReleaseBytes();
}

void Font::ReleaseBytes() {
#if FONT_FILE_MMAP
    if (!_bytes.empty() && _bytes.data() != _data.data()) {
        ::munmap(const_cast<unsigned char*>(_bytes.data()), _bytes.size());
    }
#endif
    _bytes = {};
    _data.clear();
}

std::shared_ptr<const Font> Font::Load(const std::string& path, int face) {
    std::lock_guard lock(g_mutex);
    auto& slot = Cache()[{path, face}];
    if (!slot) {
        slot = std::shared_ptr<const Font>(new Font(path, face));
    }
    return slot;
}

std::shared_ptr<const Font> Font::Default() {
    std::pair<std::string, int> key;
    {
        std::lock_guard lock(g_mutex);
        key = DefaultKey();
    }
    return Load(key.first, key.second);
}

void Font::SetDefault(std::string path, int face) {
    std::lock_guard lock(g_mutex);
    DefaultKey() = {std::move(path), face};
}

int Font::GlyphOf(char32_t codepoint) const {
    return _impl ? stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint)) : 0;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return _impl && GlyphOf(codepoint) != 0;
}

float Font::Advance(char32_t codepoint) const {
    if (codepoint < 128) {
        return _asciiAdvance[codepoint];
    }
    if (IsControl(codepoint)) {
        return 0.0f;
    }
    if (!_impl) {
        return IsWide(codepoint) ? 1.0f : 0.5f;
    }
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, GlyphOf(codepoint), &advance, &bearing);
    return static_cast<float>(advance) * _impl->emScale;
}

float Font::Kerning(char32_t left, char32_t right) const {
    if (!_impl) {
        return 0.0f;
    }
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&_impl->info, GlyphOf(left), GlyphOf(right))) *
           _impl->emScale;
}

} // namespace engine
