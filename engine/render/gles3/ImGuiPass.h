#pragma once
// ImGuiPass: draws the debug panel's Dear ImGui frame with the renderer's own GL context, on top
// of everything else (the renderer calls it after the UI, see Gles3Renderer::AfterUi).
//
//     engine::DebugPanelWindow panel;
//     engine::gles3::ImGuiPass pass(panel);   // with the renderer's context current
//     renderer.AfterUi = [&pass](glm::ivec2 size) { pass.Draw(size); };
//
// The panel's font atlas is uploaded as an RGBA texture the first time it is drawn and again
// whenever the atlas's version changes; its handle goes back to the panel (SetFontTextureId).
// Every command list is drawn with a "300 es" program, alpha blended, clipped to its command's
// scissor rectangle, without depth.
//
// Requires the renderer's GL context to be current for every call, the destructor included.
//
// ImGuiPass DOES NOT own the panel (it must outlive the pass) or draw textures other than the
// font atlas: every command samples the atlas.
#include "engine/render/gles3/GlApi.h"
#include "engine/render/gles3/ShaderProgram.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {
class DebugPanelWindow;
}

namespace engine::gles3 {

class ImGuiPass {
public:
    explicit ImGuiPass(DebugPanelWindow& panel);
    ~ImGuiPass();
    ImGuiPass(const ImGuiPass&) = delete;
    ImGuiPass& operator=(const ImGuiPass&) = delete;

    bool Valid() const { return _program.Valid(); }
    // Draws the panel's draw data of this frame into the bound framebuffer of `framebufferSize`
    // pixels; nothing while the panel is closed.
    void Draw(glm::ivec2 framebufferSize);
    // Draw calls of the last Draw (0 when nothing was drawn).
    int LastDrawCalls() const { return _drawCalls; }

private:
    void UploadFont();

    DebugPanelWindow& _panel;
    ShaderProgram _program;
    GLint _projectionUniform = -1;
    GLint _textureUniform = -1;
    GLuint _vertexArray = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    GLuint _fontTexture = 0;
    std::uint64_t _fontVersion = 0;
    int _drawCalls = 0;
};

} // namespace engine::gles3
