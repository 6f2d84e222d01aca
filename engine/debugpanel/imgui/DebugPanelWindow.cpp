#include "engine/debugpanel/imgui/DebugPanelWindow.h"

// Sections: context scope and font files · construction · BeginFrame (gestures, pointer, input)
// · fonts · the window and its widgets · deferred writes.

#include "engine/base/Log.h"
#include "engine/core/Screen.h"
#include "engine/debugpanel/DebugOptionContainer.h"
#include "engine/debugpanel/DebugPanel.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Font.h" // the game's text face (header only: the path)

#include <fmt/format.h>
#include <imgui_internal.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <span>

namespace engine {
namespace {

// ---------------------------------------------------------------------------- context scope and font files

// Makes one window's context current for a scope and puts the previous one back, so several
// windows (tests make many) never share ImGui's global current context by accident.
class ContextScope {
public:
    explicit ContextScope(ImGuiContext* context) : _previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ContextScope() { ImGui::SetCurrentContext(_previous); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ImGuiContext* _previous;
};

using FontBytes = std::shared_ptr<const std::vector<unsigned char>>;

// Reads a font file once per process while any window uses it. ImGui asserts on a file it cannot
// open or a face it cannot find, so the face is checked here first; `error` says why not.
FontBytes LoadFontFile(const std::string& path, int face, std::string& error) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<const std::vector<unsigned char>>> cache;
    std::lock_guard lock(mutex);
    FontBytes bytes = cache[path].lock();
    if (!bytes) {
        std::FILE* file = std::fopen(path.c_str(), "rb"); // stdio: no iostreams in the browser build
        if (!file) {
            error = std::strerror(errno);
            return nullptr;
        }
        auto data = std::make_shared<std::vector<unsigned char>>();
        unsigned char chunk[16384];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
            data->insert(data->end(), chunk, chunk + n);
        }
        std::fclose(file);
        bytes = data;
        cache[path] = bytes;
    }
    // The reader trusts the file's own offsets: a file too short for a collection's header and
    // its table of faces is refused before it reads.
    const std::size_t header = 12 + 4 * static_cast<std::size_t>(std::max(face, 0) + 1);
    const int offset = bytes->size() < std::max<std::size_t>(header, 64) || face < 0
                           ? -1
                           : stbtt_GetFontOffsetForIndex(bytes->data(), face);
    stbtt_fontinfo info{};
    if (offset < 0 || !stbtt_InitFont(&info, bytes->data(), offset)) {
        error = fmt::format("no TrueType face {} in it", face);
        return nullptr;
    }
    return bytes;
}

constexpr float DPI_OF_SCALE_ONE = 160.0f;
constexpr float BUILT_IN_FONT_SIZE = 13.0f; // ImGui's own font is drawn for this size
constexpr double TIME_EPSILON = 1e-6;       // frame times summed in doubles fall a hair short

bool Held(TouchPhase phase) {
    return phase != TouchPhase::Ended && phase != TouchPhase::Canceled;
}

// Characters typed into ImGui's text fields (a ctrl-click on a slider edits it as text).
char CharacterOf(KeyCode key, bool shift) {
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(KeyCode::A) && k <= static_cast<int>(KeyCode::Z)) {
        return static_cast<char>((shift ? 'A' : 'a') + (k - static_cast<int>(KeyCode::A)));
    }
    if (k >= static_cast<int>(KeyCode::Alpha0) && k <= static_cast<int>(KeyCode::Alpha9)) {
        return static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0)));
    }
    return key == KeyCode::Space ? ' ' : '\0';
}

// Labels may hold any UTF-8; the atlas covers the Basic Multilingual Plane (ImWchar is 16 bits).
template <class F> void ForEachCodepoint(const std::string& text, F&& f) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
        unsigned int c = 0;
        const int bytes = ImTextCharFromUtf8(&c, p, end);
        if (bytes <= 0) {
            break;
        }
        p += bytes;
        if (c != 0 && c <= IM_UNICODE_CODEPOINT_MAX) {
            f(c);
        }
    }
}

int ClampToInt(double value) {
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// "name/suffix": the id an option's part is recorded under, in a buffer of its own.
class SubId {
public:
    const char* operator()(const DebugOption& option, const char* suffix) {
        std::snprintf(_id, sizeof _id, "%s/%s", option.name.c_str(), suffix);
        return _id;
    }

private:
    char _id[256];
};

// An int option's field: a slider over a full range, a drag field clamped to the one bound it
// has, or a free drag field. The new value when it changed.
std::optional<double> IntField(const DebugOption& option, double value, float dragSpeed) {
    const char* label = option.displayName.c_str();
    // ImGui subtracts the bounds in int: half the int range keeps that from overflowing.
    constexpr double limit = INT_MAX / 2;
    int v = ClampToInt(std::round(value));
    const int lo = static_cast<int>(std::clamp(std::ceil(option.min.value_or(-limit)), -limit, limit));
    const int hi = static_cast<int>(std::clamp(std::floor(option.max.value_or(limit)), -limit, limit));
    bool changed = false;
    if (option.min && option.max) {
        changed = ImGui::SliderInt(label, &v, lo, hi, "%d", ImGuiSliderFlags_AlwaysClamp);
    } else if (option.min || option.max) {
        changed =
            ImGui::DragInt(label, &v, std::max(dragSpeed, 0.05f), lo, hi, "%d", ImGuiSliderFlags_AlwaysClamp);
    } else {
        changed = ImGui::DragInt(label, &v, std::max(dragSpeed, 0.05f)); // unbounded
    }
    return changed ? std::optional<double>(v) : std::nullopt;
}

// Enough decimals to show one increment (0.1: one, 0.25: two), within 1 to 6.
int DecimalsFor(double step) {
    int decimals = 1;
    for (double scaled = std::abs(step) * 10.0;
         decimals < 6 && std::abs(scaled - std::round(scaled)) > 1e-6 * std::max(1.0, scaled);
         scaled *= 10.0) {
        ++decimals;
    }
    return decimals;
}

// A float option's field, as IntField, showing the increment's decimals.
std::optional<double> FloatField(const DebugOption& option, double value, double step, float dragSpeed) {
    const char* label = option.displayName.c_str();
    float v = static_cast<float>(value);
    constexpr double limit = FLT_MAX / 2.0; // ImGui's sliders take no wider range
    const float lo = static_cast<float>(std::clamp(option.min.value_or(-limit), -limit, limit));
    const float hi = static_cast<float>(std::clamp(option.max.value_or(limit), -limit, limit));
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", DecimalsFor(step));
    bool changed = false;
    if (option.min && option.max) {
        changed = ImGui::SliderFloat(label, &v, lo, hi, format, ImGuiSliderFlags_AlwaysClamp);
    } else if (option.min || option.max) {
        changed = ImGui::DragFloat(label, &v, std::max(dragSpeed, 1e-4f), lo, hi, format,
                                   ImGuiSliderFlags_AlwaysClamp);
    } else {
        changed = ImGui::DragFloat(label, &v, std::max(dragSpeed, 1e-4f), 0.0f, 0.0f, format);
    }
    return changed ? std::optional<double>(v) : std::nullopt;
}

} // namespace

// ---------------------------------------------------------------------------- construction

DebugPanelWindow::DebugPanelWindow(DebugPanelWindowOptions options) : _options(std::move(options)) {
    if (_options.fontPath.empty()) {
        _options.fontPath = Font::DEFAULT_PATH;
        _options.fontFace = Font::DEFAULT_FACE;
    }
    _context = ImGui::CreateContext();
    ContextScope scope(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no layout file in the working directory
    io.LogFilename = nullptr;
    io.BackendPlatformName = "engine-input";
    io.ConfigWindowsMoveFromTitleBarOnly = true; // a drag on the window's body scrolls instead
    const auto map = [&io](ImGuiKey key, KeyCode code) { io.KeyMap[key] = static_cast<int>(code); };
    map(ImGuiKey_Tab, KeyCode::Tab);
    map(ImGuiKey_LeftArrow, KeyCode::LeftArrow);
    map(ImGuiKey_RightArrow, KeyCode::RightArrow);
    map(ImGuiKey_UpArrow, KeyCode::UpArrow);
    map(ImGuiKey_DownArrow, KeyCode::DownArrow);
    map(ImGuiKey_Delete, KeyCode::Delete);
    map(ImGuiKey_Backspace, KeyCode::Backspace);
    map(ImGuiKey_Space, KeyCode::Space);
    map(ImGuiKey_Enter, KeyCode::Return);
    map(ImGuiKey_Escape, KeyCode::Escape);
    map(ImGuiKey_A, KeyCode::A);
    map(ImGuiKey_C, KeyCode::C);
    map(ImGuiKey_V, KeyCode::V);
    map(ImGuiKey_X, KeyCode::X);
    map(ImGuiKey_Y, KeyCode::Y);
    map(ImGuiKey_Z, KeyCode::Z);
}

DebugPanelWindow::~DebugPanelWindow() {
    ImGui::DestroyContext(_context);
}

void DebugPanelWindow::SetOpen(bool open) {
    if (open == _open) {
        return;
    }
    _open = open;
    _pressOwned = false; // a press held across opening is the game's
    if (!open) {
        _drawData = nullptr;
        _wantsPointer = _wantsKeyboard = false;
        ReleaseInput();
    }
}

DebugPanelWindow::FontAtlasPixels DebugPanelWindow::FontAtlas() const {
    FontAtlasPixels pixels;
    if (!_fontsBuilt) {
        return pixels;
    }
    const ImFontAtlas* atlas = _context->IO.Fonts;
    pixels.rgba = reinterpret_cast<const unsigned char*>(atlas->TexPixelsRGBA32);
    pixels.width = atlas->TexWidth;
    pixels.height = atlas->TexHeight;
    pixels.version = _atlasVersion;
    return pixels;
}

void DebugPanelWindow::SetFontTextureId(ImTextureID id) {
    _textureId = id;
    _context->IO.Fonts->SetTexID(id);
}

ImTextureID DebugPanelWindow::FontTextureId() const {
    return _textureId;
}

std::optional<DebugPanelWindow::ItemRect> DebugPanelWindow::FindItemRect(std::string_view id) const {
    for (const auto& [name, rect] : _itemRects) {
        if (name == id) {
            return rect;
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------- BeginFrame

void DebugPanelWindow::BeginFrame() {
    // A press that opens the panel reaches ImGui already held: ImGui takes it for a press on no
    // window (nothing is shown yet), so its release clicks nothing. Closing releases everything.
    const Pointer pointer = ReadPointer();
    UpdateToggles(pointer);
    _drawData = nullptr;
    _wantsPointer = _wantsKeyboard = false;
    if (!_open || Screen::Width() <= 0 || Screen::Height() <= 0) {
        return;
    }

    ContextScope scope(_context);
    const auto& registered = DebugPanel::Current().Containers();
    _containers.assign(registered.begin(), registered.end()); // alive until the writes are done
    EnsureFonts();
    FeedInput(pointer);
    ImGui::NewFrame();
    // A press belongs, from its first frame to its release, to whoever it landed on: ImGui by
    // itself would also claim the release frame of a game's touch lifted over the window.
    const bool imguiWants = ImGui::GetIO().WantCaptureMouse;
    if (pointer.began) {
        _pressOwned = imguiWants;
    }
    _wantsPointer = pointer.down || pointer.ended ? _pressOwned : imguiWants;
    if (!pointer.down) {
        _pressOwned = false;
    }
    _wantsKeyboard = ImGui::GetIO().WantCaptureKeyboard;
    if (_recordItemRects) {
        _itemRects.clear();
    }
    bool stayOpen = true;
    {
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        // Below the corner that toggles the panel, so a long press there never lands on it.
        ImGui::SetNextWindowPos(ImVec2(display.x * 0.05f, display.y * 0.1f), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(display.x * 0.9f, display.y * 0.6f), ImGuiCond_FirstUseEver);
        if (ImGui::Begin(_options.title.c_str(), &stayOpen)) {
            BuildWindow();
        }
        ImGui::End();
    }
    ImGui::Render();
    _drawData = ImGui::GetDrawData();

    ApplyPending();
    _containers.clear();
    if (!stayOpen) {
        SetOpen(false);
    }
}

// The finger that went down first while no finger acted as the mouse stays ImGui's mouse until
// it lifts; other fingers are not ImGui's. With no finger down, the mouse is, once it has moved
// or pressed (a phone's never does, so nothing hovers after a finger lifts).
DebugPanelWindow::Pointer DebugPanelWindow::ReadPointer() {
    Pointer pointer;
    const std::span<const Touch> touches = Input::Touches();
    const Touch* primary = nullptr;
    if (_finger) {
        for (const Touch& touch : touches) {
            if (touch.fingerId == *_finger) {
                primary = &touch;
            }
        }
        if (!primary) {
            _finger.reset();
        }
    }
    if (!_finger) {
        for (const Touch& touch : touches) {
            if (touch.phase == TouchPhase::Began) {
                _finger = touch.fingerId;
                primary = &touch;
                break;
            }
        }
    }
    const glm::vec2 mouse = Input::MousePosition();
    const bool anyButton = Input::GetMouseButton(MouseButton::LEFT) ||
                           Input::GetMouseButton(MouseButton::RIGHT) ||
                           Input::GetMouseButton(MouseButton::MIDDLE);
    if (mouse != _lastMousePosition || anyButton) {
        _mouseSeen = true;
    }
    _lastMousePosition = mouse;

    if (primary) {
        // A cancelled touch is taken away, not released: no position, so nothing is clicked.
        pointer.available = primary->phase != TouchPhase::Canceled;
        pointer.down = Held(primary->phase);
        pointer.began = primary->phase == TouchPhase::Began;
        pointer.ended = primary->phase == TouchPhase::Ended;
        pointer.position = primary->position;
    } else if (touches.empty() && _mouseSeen) {
        pointer.available = true;
        pointer.fromMouse = true;
        pointer.down = Input::GetMouseButton(MouseButton::LEFT);
        pointer.began = Input::GetMouseButtonDown(MouseButton::LEFT);
        pointer.ended = Input::GetMouseButtonUp(MouseButton::LEFT);
        pointer.position = mouse;
    }
    return pointer;
}

bool DebugPanelWindow::InCorner(glm::vec2 position) const {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    return position.x <= w * _options.cornerFraction && position.y >= h * (1.0f - _options.cornerFraction);
}

void DebugPanelWindow::UpdateToggles(const Pointer& pointer) {
    if (Input::GetKeyDown(KeyCode::F1)) {
        Toggle();
    }

    int held = 0;
    bool anyBegan = false;
    for (const Touch& touch : Input::Touches()) {
        held += Held(touch.phase) ? 1 : 0;
        anyBegan = anyBegan || touch.phase == TouchPhase::Began;
    }
    const bool thirdFingerDown = held >= 3 && _heldTouches < 3 && anyBegan;
    _heldTouches = held;
    if (_options.threeFingerTap && thirdFingerDown) {
        Toggle();
        _longPressArmed = false;
    }

    const double now = Time::UnscaledTime();
    if (pointer.began && InCorner(pointer.position)) {
        _longPressArmed = true;
        _longPressStart = now;
    }
    if (_longPressArmed && (!(pointer.down || pointer.ended) || !InCorner(pointer.position))) {
        _longPressArmed = false; // slid out of the corner, or gone
    }
    // A press that lifts in the frame it reaches its time still counts: it lasted long enough.
    if (_longPressArmed && now - _longPressStart >= _options.longPressSeconds - TIME_EPSILON) {
        _longPressArmed = false; // once a press
        Toggle();
    }
    if (!pointer.down) {
        _longPressArmed = false;
    }
}

void DebugPanelWindow::FeedInput(const Pointer& pointer) {
    ImGuiIO& io = ImGui::GetIO();
    const float height = static_cast<float>(Screen::Height());
    io.DisplaySize = ImVec2(static_cast<float>(Screen::Width()), height);
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    const float dt = Time::UnscaledDeltaTime();
    io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f; // ImGui needs time to pass

    // ImGui counts from the top left, y down.
    io.MousePos = pointer.available ? ImVec2(pointer.position.x, height - pointer.position.y)
                                    : ImVec2(-FLT_MAX, -FLT_MAX);
    io.MouseDown[0] = pointer.down;
    io.MouseDown[1] = pointer.fromMouse && Input::GetMouseButton(MouseButton::RIGHT);
    io.MouseDown[2] = pointer.fromMouse && Input::GetMouseButton(MouseButton::MIDDLE);

    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        io.KeysDown[k] = Input::GetKey(static_cast<KeyCode>(k));
    }
    io.KeyCtrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    io.KeyShift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    io.KeyAlt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
    io.KeySuper = false;
    if (!io.KeyCtrl && !io.KeyAlt) {
        for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
            const auto key = static_cast<KeyCode>(k);
            if (const char c = CharacterOf(key, io.KeyShift); c != '\0' && Input::GetKeyDown(key)) {
                io.AddInputCharacter(static_cast<unsigned int>(c));
            }
        }
    }
}

void DebugPanelWindow::ReleaseInput() {
    if (!_fontsBuilt) {
        return; // no frame has run: nothing is held
    }
    ContextScope scope(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    std::fill(std::begin(io.MouseDown), std::end(io.MouseDown), false);
    io.ClearInputKeys();
    io.ClearInputCharacters();
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    ImGui::EndFrame();
}

// ---------------------------------------------------------------------------- fonts

void DebugPanelWindow::EnsureFonts() {
    const float scale = std::max(1.0f, Screen::Dpi() / DPI_OF_SCALE_ONE);
    if (!_fontsBuilt || scale != _scale || GlyphsMissing()) {
        _scale = scale;
        BuildFonts();
    }
}

void DebugPanelWindow::AddLabelGlyphs(ImFontGlyphRangesBuilder& builder) const {
    const auto add = [&builder](const std::string& text) {
        ForEachCodepoint(text, [&builder](unsigned int c) { builder.AddChar(static_cast<ImWchar>(c)); });
    };
    add(_options.title);
    for (const auto& container : _containers) {
        for (const DebugOption& option : container->Options()) {
            add(option.category);
            add(option.displayName);
            for (const std::string& choice : option.choices) {
                add(choice);
            }
        }
    }
}

// Checked every frame the panel is open; walks a few hundred characters, allocates nothing.
bool DebugPanelWindow::GlyphsMissing() const {
    bool missing = false;
    const auto check = [this, &missing](const std::string& text) {
        ForEachCodepoint(text, [this, &missing](unsigned int c) { missing = missing || !_glyphs.GetBit(c); });
    };
    for (const auto& container : _containers) {
        for (const DebugOption& option : container->Options()) {
            check(option.category);
            check(option.displayName);
            for (const std::string& choice : option.choices) {
                check(choice);
            }
        }
    }
    return missing;
}

void DebugPanelWindow::BuildFonts() {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    atlas->Clear();
    _glyphs.Clear();
    _glyphs.AddRanges(atlas->GetGlyphRangesDefault());
    AddLabelGlyphs(_glyphs);
    _glyphRanges.clear();
    _glyphs.BuildRanges(&_glyphRanges);

    if (!_fontData && !_fallbackFont) {
        std::string error;
        _fontData = LoadFontFile(_options.fontPath, _options.fontFace, error);
        if (!_fontData) {
            _fallbackFont = true;
            Log::Warning(fmt::format("debug panel: cannot use the font {} ({}); using the built-in font",
                                     _options.fontPath, error));
        }
    }
    bool built = false;
    if (_fontData) {
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false; // _fontData owns the bytes
        config.FontNo = _options.fontFace;
        config.OversampleH = 2;
        void* bytes = const_cast<unsigned char*>(_fontData->data());
        built =
            atlas->AddFontFromMemoryTTF(bytes, static_cast<int>(_fontData->size()),
                                        _options.fontSize * _scale, &config, _glyphRanges.Data) != nullptr &&
            atlas->Build();
        if (!built) {
            Log::Warning(fmt::format("debug panel: cannot build the font {}; using the built-in font",
                                     _options.fontPath));
            _fontData.reset();
            _fallbackFont = true;
            atlas->Clear();
        }
    }
    if (!built) {
        ImFontConfig config;
        config.SizePixels = std::round(BUILT_IN_FONT_SIZE * _scale);
        atlas->AddFontDefault(&config);
        atlas->Build();
    }
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
    atlas->SetTexID(_textureId);
    ++_atlasVersion;
    _fontsBuilt = true;

    ImGuiStyle& style = ImGui::GetStyle();
    style = ImGuiStyle();
    ImGui::StyleColorsDark(&style);
    style.ScaleAllSizes(_scale);
}

// ---------------------------------------------------------------------------- the window and its widgets

void DebugPanelWindow::BuildWindow() {
    Record("window", ImGui::GetWindowPos(),
           ImVec2(ImGui::GetWindowPos().x + ImGui::GetWindowSize().x,
                  ImGui::GetWindowPos().y + ImGui::GetWindowSize().y));
    for (const auto& container : _containers) {
        DrawContainer(container);
    }
    if (_containers.empty()) {
        ImGui::TextDisabled("No options registered");
    }
    DragToScroll();
}

void DebugPanelWindow::DrawContainer(const std::shared_ptr<DebugOptionContainer>& container) {
    ImGui::PushID(container.get());
    const std::vector<DebugOption>& options = container->Options();
    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string& category = options[i].category;
        const bool firstOfCategory =
            std::none_of(options.begin(), options.begin() + static_cast<long>(i),
                         [&](const DebugOption& o) { return o.category == category; });
        if (!firstOfCategory) {
            continue;
        }
        const bool expanded = ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
        Record(category);
        if (!expanded) {
            continue;
        }
        // By sort order, equal orders in the order of addition (an insertion sort: stable, and
        // it needs no buffer).
        _listed.clear();
        for (std::size_t j = i; j < options.size(); ++j) {
            if (options[j].category == category) {
                auto at = _listed.end();
                while (at != _listed.begin() && (*(at - 1))->sortOrder > options[j].sortOrder) {
                    --at;
                }
                _listed.insert(at, &options[j]);
            }
        }
        for (const DebugOption* option : _listed) {
            DrawOption(container, *option);
        }
    }
    ImGui::PopID();
}

void DebugPanelWindow::DrawOption(const std::shared_ptr<DebugOptionContainer>& container,
                                  const DebugOption& option) {
    ImGui::PushID(option.name.c_str());
    const std::optional<double> value = option.IsValue() ? container->GetValue(option.name) : std::nullopt;
    if (option.kind == DebugOptionKind::Action) {
        DrawAction(container, option);
    } else if (!value) {
        ImGui::TextDisabled("%s", option.displayName.c_str()); // a value without a getter
    } else if (option.kind == DebugOptionKind::Bool) {
        DrawToggle(container, option, *value);
    } else if (option.kind == DebugOptionKind::Choice) {
        DrawChoice(container, option, *value);
    } else {
        DrawNumber(container, option, *value);
    }
    ImGui::PopID();
}

void DebugPanelWindow::DrawAction(const std::shared_ptr<DebugOptionContainer>& container,
                                  const DebugOption& option) {
    // Wide for a thumb, short of the full width: the strip beside it is where a finger drags the
    // window's list.
    if (ImGui::Button(option.displayName.c_str(), ImVec2(ImGui::GetContentRegionAvail().x * 0.7f, 0.0f))) {
        Queue(PendingWrite::Kind::Invoke, container, option.name);
    }
    Record(option.name);
}

void DebugPanelWindow::DrawToggle(const std::shared_ptr<DebugOptionContainer>& container,
                                  const DebugOption& option, double value) {
    bool on = value != 0.0;
    if (ImGui::Checkbox(option.displayName.c_str(), &on)) {
        Queue(PendingWrite::Kind::Set, container, option.name, on ? 1.0 : 0.0);
    }
    Record(option.name);
}

void DebugPanelWindow::DrawChoice(const std::shared_ptr<DebugOptionContainer>& container,
                                  const DebugOption& option, double value) {
    const int current = ClampToInt(std::round(value));
    const bool known = current >= 0 && current < static_cast<int>(option.choices.size());
    const char* preview = known ? option.choices[static_cast<std::size_t>(current)].c_str() : "?";
    // The combo's frame, recorded before its popup becomes the current window.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 frameEnd(at.x + ImGui::CalcItemWidth(), at.y + ImGui::GetFrameHeight());
    if (ImGui::BeginCombo(option.displayName.c_str(), preview)) {
        SubId id;
        for (std::size_t c = 0; c < option.choices.size(); ++c) {
            const bool selected = static_cast<int>(c) == current;
            if (ImGui::Selectable(option.choices[c].c_str(), selected)) {
                Queue(PendingWrite::Kind::Set, container, option.name, static_cast<double>(c));
            }
            Record(id(option, option.choices[c].c_str()));
            if (selected) {
                ImGui::SetItemDefaultFocus();
            }
        }
        ImGui::EndCombo();
    }
    Record(option.name, at, frameEnd);
}

// Ints and floats: step buttons, then a slider over a full range or a drag field; a changed value
// goes onto the increment's grid.
void DebugPanelWindow::DrawNumber(const std::shared_ptr<DebugOptionContainer>& container,
                                  const DebugOption& option, double value) {
    SubId id;
    const float square = ImGui::GetFrameHeight();
    if (ImGui::Button("-", ImVec2(square, square))) {
        Queue(PendingWrite::Kind::Step, container, option.name, -1);
    }
    Record(id(option, "-"));
    ImGui::SameLine();
    if (ImGui::Button("+", ImVec2(square, square))) {
        Queue(PendingWrite::Kind::Step, container, option.name, +1);
    }
    Record(id(option, "+"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x * 0.55f, square * 2.0f));

    const bool isInt = option.kind == DebugOptionKind::Int;
    const double step = option.increment.value_or(isInt ? 1.0 : 0.1);
    const float dragSpeed = static_cast<float>(std::abs(step)) * 0.25f;
    std::optional<double> written =
        isInt ? IntField(option, value, dragSpeed) : FloatField(option, value, step, dragSpeed);
    Record(option.name);
    if (written) {
        if (option.increment && *option.increment > 0) {
            // Onto the increment's grid, counted from the minimum when there is one.
            const double base = option.min.value_or(0.0);
            *written = base + std::round((*written - base) / *option.increment) * *option.increment;
        }
        Queue(PendingWrite::Kind::Set, container, option.name, *written);
    }
}

// A phone has no wheel: a finger pressed on the window where no widget took it (ImGui then holds
// the window's own id active) scrolls the window as it moves, the way a list scrolls under a
// finger, also once it has left the window.
void DebugPanelWindow::DragToScroll() {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (g.ActiveId != 0 && g.ActiveId == window->MoveId && ImGui::GetIO().MouseDown[0]) {
        const float dy = ImGui::GetIO().MouseDelta.y;
        if (dy != 0.0f) {
            ImGui::SetScrollY(std::clamp(ImGui::GetScrollY() - dy, 0.0f, ImGui::GetScrollMaxY()));
        }
    }
}

void DebugPanelWindow::Record(std::string_view id) {
    if (_recordItemRects) {
        Record(id, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    }
}

void DebugPanelWindow::Record(std::string_view id, ImVec2 min, ImVec2 max) {
    if (!_recordItemRects) {
        return;
    }
    const float height = ImGui::GetIO().DisplaySize.y;
    _itemRects.emplace_back(std::string(id), ItemRect{{min.x, height - max.y}, {max.x, height - min.y}});
}

// ---------------------------------------------------------------------------- deferred writes

void DebugPanelWindow::Queue(PendingWrite::Kind kind, const std::shared_ptr<DebugOptionContainer>& container,
                             const std::string& name, double value) {
    _pending.push_back(PendingWrite{kind, container, name, value});
}

// After ImGui's frame has ended: an action may take containers off the panel (they stay alive
// through their pending entries), open or close the panel, or load another scene.
void DebugPanelWindow::ApplyPending() {
    for (std::size_t i = 0; i < _pending.size(); ++i) {
        const PendingWrite& write = _pending[i];
        switch (write.kind) {
        case PendingWrite::Kind::Set:
            write.container->SetValue(write.name, write.value);
            break;
        case PendingWrite::Kind::Step:
            write.container->Step(write.name, static_cast<int>(write.value));
            break;
        case PendingWrite::Kind::Invoke:
            write.container->Invoke(write.name);
            break;
        }
    }
    _pending.clear();
}

} // namespace engine
