#pragma once
// DebugPanelWindow: the debug panel on screen — one Dear ImGui window that lists every option
// container of engine::DebugPanel::Current(), category by category, and lets a tester edit the
// values and run the actions.
//
//     engine::InputSystem input;
//     engine::DebugPanelWindow panel;   // after the input system: it reads the frame's input
//     engine.AddSystem(input);
//     engine.AddSystem(panel);
//     ...
//     // renderer, in its Render hook:
//     if (const ImDrawData* data = panel.DrawData()) { upload panel.FontAtlas() once per
//         version, then draw data's vertex lists }
//     // app, every frame after the panel's BeginFrame and before the game's touch handling
//     // (the event system's Update):
//     eventSystem->ReadsInput = !panel.WantsPointer();
//
// Every frame (BeginFrame) the window reads engine::Input: F1 opens and closes it; so does a
// long press (at least longPressSeconds of unscaled time, 1 s) of one finger or the left button
// in the top-left corner of the screen (cornerFraction of its width and height, 8 %), and a
// third finger going down while two are held, as a phone's three-finger tap. While it is open the same
// BeginFrame feeds Dear ImGui — the first finger down, else the mouse, as ImGui's mouse; the keys it uses;
// the screen's size; unscaled delta time — builds the window and ends ImGui's frame, so the frame's draw data
// is ready for the Render hook and WantsInput() already answers for this frame's touches.
//
// Options are written only through DebugOptionContainer::SetValue / Step / Invoke, after the
// ImGui frame has ended: an action may remove containers or reload the scene safely.
//
// Text uses the game's face (WenQuanYi Micro Hei, so Chinese labels show), rasterised for the
// characters that the registered labels use and rebuilt when new ones appear or the screen's
// density changes; FontAtlas().version tells the renderer to upload again. Without the font
// file the window falls back to ImGui's built-in font and logs a warning once.
//
// DebugPanelWindow DOES NOT: draw with a graphics API (a render back end draws DrawData());
// stop the game from seeing touches (the input layer has no way to consume them: the app checks
// WantsInput() and keeps touches from the game's handling while it holds); save window layouts
// (no imgui.ini is written); scroll with a mouse wheel (the input layer has none) — a vertical
// drag on an empty part of the window scrolls it.
#include "engine/debugpanel/Fwd.h"
#include "engine/time/EngineSystem.h"

#include <glm/glm.hpp>
#include <imgui.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct DebugPanelWindowOptions {
    std::string fontPath;          // empty: the default text face (engine::Font::DEFAULT_PATH)
    int fontFace = 0;              // face within a font collection
    float fontSize = 16.0f;        // pixels at 160 dots per inch; scaled up on denser screens
    float longPressSeconds = 1.0f; // unscaled
    float cornerFraction = 0.08f;  // of the screen's width and height, from the top-left corner
    bool threeFingerTap = true;    // a third finger going down toggles the panel
    std::string title = "Debug Panel";
};

class DebugPanelWindow final : public EngineSystem {
public:
    // The font atlas as RGBA, 8 bits a channel, rows top-down. `version` changes whenever the
    // pixels do (the first build is version 1).
    struct FontAtlasPixels {
        const unsigned char* rgba = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t version = 0;
    };

    // A widget's rectangle in screen pixels (origin bottom left, y up, as engine::Input counts).
    struct ItemRect {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 Center() const { return (min + max) * 0.5f; }
    };

    explicit DebugPanelWindow(DebugPanelWindowOptions options = {});
    ~DebugPanelWindow() override;
    DebugPanelWindow(const DebugPanelWindow&) = delete;
    DebugPanelWindow& operator=(const DebugPanelWindow&) = delete;

    void BeginFrame() override;

    bool IsOpen() const { return _open; }
    void SetOpen(bool open);
    void Toggle() { SetOpen(!_open); }

    // Whether the panel holds the pointer this frame or the keyboard (a text field is active);
    // false while closed. A press is the panel's from the frame it lands on the window to the
    // frame it lifts, wherever it moves meanwhile; a press that began elsewhere (or before the
    // panel opened) stays the game's all the way, so the game always sees both of its ends. A
    // mouse with no button down is the panel's while it hovers the window.
    bool WantsInput() const { return _open && (_wantsPointer || _wantsKeyboard); }
    bool WantsPointer() const { return _open && _wantsPointer; }
    bool WantsKeyboard() const { return _open && _wantsKeyboard; }

    // This frame's draw data, after ImGui's Render; nullptr while the panel is closed. Valid
    // until the next BeginFrame. Texture ids in its commands are FontTextureId().
    const ImDrawData* DrawData() const { return _drawData; }
    FontAtlasPixels FontAtlas() const;
    // The renderer's handle for the uploaded atlas, passed back in every draw command.
    void SetFontTextureId(ImTextureID id);
    ImTextureID FontTextureId() const;
    bool UsesFallbackFont() const { return _fallbackFont; }
    float Scale() const { return _scale; } // sizes relative to a 160-dpi screen

    // --- for tests and the bot: widget rectangles of the last frame built while recording.
    // Ids: an option's name for its widget, "<name>/-" and "<name>/+" for its step buttons, a
    // category for its header, "<name>/<choice>" for an open combo's entries, "window" for the
    // window itself. Containers are told apart only by order: the first listed wins.
    void SetRecordItemRects(bool record) { _recordItemRects = record; }
    std::optional<ItemRect> FindItemRect(std::string_view id) const;

    // The ImGui context, for tests that look inside; do not leave it current for other code.
    ImGuiContext* Context() const { return _context; }

private:
    struct PendingWrite {
        enum class Kind { Set, Step, Invoke } kind = Kind::Set;
        std::shared_ptr<DebugOptionContainer> container;
        std::string name;
        double value = 0; // Set: the value; Step: the steps
    };
    struct Pointer {
        bool available = false; // a position ImGui may hover with
        bool down = false;
        bool began = false;
        bool ended = false;     // lifted in this frame
        bool fromMouse = false; // the mouse, not a finger: its other buttons count too
        glm::vec2 position{0.0f};
    };

    Pointer ReadPointer();
    void UpdateToggles(const Pointer& pointer);
    bool InCorner(glm::vec2 position) const;
    void EnsureFonts();
    bool GlyphsMissing() const;
    void AddLabelGlyphs(ImFontGlyphRangesBuilder& builder) const;
    void BuildFonts();
    void FeedInput(const Pointer& pointer);
    void ReleaseInput(); // an empty ImGui frame with nothing held, so no press survives a close
    void BuildWindow();
    void DrawContainer(const std::shared_ptr<DebugOptionContainer>& container);
    void DrawOption(const std::shared_ptr<DebugOptionContainer>& container, const DebugOption& option);
    void DrawAction(const std::shared_ptr<DebugOptionContainer>& container, const DebugOption& option);
    void DrawToggle(const std::shared_ptr<DebugOptionContainer>& container, const DebugOption& option,
                    double value);
    void DrawChoice(const std::shared_ptr<DebugOptionContainer>& container, const DebugOption& option,
                    double value);
    void DrawNumber(const std::shared_ptr<DebugOptionContainer>& container, const DebugOption& option,
                    double value);
    void DragToScroll();
    void Record(std::string_view id);
    void Record(std::string_view id, ImVec2 min, ImVec2 max);
    void Queue(PendingWrite::Kind kind, const std::shared_ptr<DebugOptionContainer>& container,
               const std::string& name, double value = 0);
    void ApplyPending();

    DebugPanelWindowOptions _options;
    ImGuiContext* _context = nullptr;
    bool _open = false;
    bool _wantsPointer = false;
    bool _wantsKeyboard = false;
    bool _pressOwned = false; // the pointer's current press landed on the panel
    const ImDrawData* _drawData = nullptr;

    // fonts
    std::shared_ptr<const std::vector<unsigned char>> _fontData; // kept alive for the atlas
    ImFontGlyphRangesBuilder _glyphs;                            // every character the atlas was built for
    ImVector<ImWchar> _glyphRanges;                              // the atlas reads these while it builds
    bool _fallbackFont = false;
    ImTextureID _textureId{};
    bool _fontsBuilt = false;
    float _scale = 1.0f;
    std::uint64_t _atlasVersion = 0;

    // pointer and gestures
    std::optional<int> _finger; // the finger that acts as ImGui's mouse
    bool _mouseSeen = false;    // the mouse has moved or pressed since we started
    glm::vec2 _lastMousePosition{0.0f};
    bool _longPressArmed = false;
    double _longPressStart = 0;
    int _heldTouches = 0;

    // per frame, reused without freeing
    std::vector<std::shared_ptr<DebugOptionContainer>> _containers;
    std::vector<const DebugOption*> _listed;
    std::vector<PendingWrite> _pending;
    bool _recordItemRects = false;
    std::vector<std::pair<std::string, ItemRect>> _itemRects;
};

} // namespace engine
