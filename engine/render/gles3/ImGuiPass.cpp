/*
 * Replays the panel's recorded draw lists as GL calls. The constructor builds the program and one
 * vertex array over two buffers; Draw then makes sure the atlas texture is current through
 * UploadFont, sets the projection and blend state, refills both buffers for each list and issues
 * one scissored draw per visible command. Draw does not restore the state it found: blending stays
 * on, and culling, depth test and depth writes stay off, so code that draws afterwards must set
 * what it needs.
 */
#include "engine/render/gles3/ImGuiPass.h"

#include "engine/debugpanel/imgui/DebugPanelWindow.h"
#include "engine/render/gles3/VertexLayout.h"

#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine::gles3 {
namespace {

constexpr const char* VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

constexpr const char* FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// The first number of each row must match a layout location in the vertex shader. Offsets come
// from ImDrawVert itself, so they follow ImGui's own vertex struct.
constexpr VertexAttribute ATTRIBUTES[] = {
    {0, 2, GL_FLOAT, offsetof(ImDrawVert, pos)},
    {1, 2, GL_FLOAT, offsetof(ImDrawVert, uv)},
    {2, 4, GL_UNSIGNED_BYTE, offsetof(ImDrawVert, col), true},
};

} // namespace

ImGuiPass::ImGuiPass(DebugPanelWindow& panel) : _panel(panel), _program("imgui", VERTEX, FRAGMENT) {
    _projectionUniform = _program.Uniform("uProjection");
    _textureUniform = _program.Uniform("uTexture");
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    _vertexArray = CreateVertexArray(_vertexBuffer, _indexBuffer, ATTRIBUTES, sizeof(ImDrawVert));
}

ImGuiPass::~ImGuiPass() {
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
    if (_fontTexture != 0) {
        glDeleteTextures(1, &_fontTexture);
    }
}

// Returns early when there are no pixels or this version is already on the GPU. `_fontVersion`
// starts at 0, so an atlas that reports version 0 counts as already uploaded.
void ImGuiPass::UploadFont() {
    const DebugPanelWindow::FontAtlasPixels atlas = _panel.FontAtlas();
    if (!atlas.rgba || atlas.width <= 0 || atlas.height <= 0 || atlas.version == _fontVersion) {
        return;
    }
    // The texture name is made once and reused for later versions, so the id handed to the panel
    // stays the same when the atlas is rebuilt.
    if (_fontTexture == 0) {
        glGenTextures(1, &_fontTexture);
    }
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, atlas.width, atlas.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 atlas.rgba);
    _fontVersion = atlas.version;
    _panel.SetFontTextureId(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(_fontTexture)));
}

void ImGuiPass::Draw(glm::ivec2 framebufferSize) {
    // Cleared before the early returns, so a skipped frame reports 0 rather than the previous
    // frame's count.
    _drawCalls = 0;
    const ImDrawData* data = _panel.DrawData();
    // The display size is a divisor in the projection and in the clip scale below, so zero or
    // negative sizes must stop here.
    if (!Valid() || !data || data->CmdListsCount == 0 || data->DisplaySize.x <= 0.0f ||
        data->DisplaySize.y <= 0.0f || framebufferSize.x <= 0 || framebufferSize.y <= 0) {
        return;
    }
    UploadFont();
    if (_fontTexture == 0) {
        return;
    }

    // ImGui counts from the top left, y down; the framebuffer from the bottom left.
    const float left = data->DisplayPos.x;
    const float right = data->DisplayPos.x + data->DisplaySize.x;
    const float top = data->DisplayPos.y;
    const float bottom = data->DisplayPos.y + data->DisplaySize.y;
    // Column-major, as GL expects. For an 800 by 600 display at the origin, x 0 maps to -1 and x
    // 800 to 1, while y 0 maps to 1 and y 600 to -1, which does the vertical flip.
    const float projection[16] = {
        2.0f / (right - left),
        0.0f,
        0.0f,
        0.0f,
        0.0f,
        2.0f / (top - bottom),
        0.0f,
        0.0f,
        0.0f,
        0.0f,
        -1.0f,
        0.0f,
        (right + left) / (left - right),
        (top + bottom) / (bottom - top),
        0.0f,
        1.0f,
    };
    // Framebuffer pixels per ImGui unit: an 800-wide display on a 1600-wide framebuffer gives 2.
    // Only the scissor rectangles need it, since the projection already spans the whole viewport.
    const glm::vec2 scale{static_cast<float>(framebufferSize.x) / data->DisplaySize.x,
                          static_cast<float>(framebufferSize.y) / data->DisplaySize.y};

    glViewport(0, 0, framebufferSize.x, framebufferSize.y);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that coverage builds up in the target: 0.5 drawn over 0.5
    // leaves 0.75, where the colour factors would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(_program.Id());
    glUniformMatrix4fv(_projectionUniform, 1, GL_FALSE, projection);
    glUniform1i(_textureUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    // Must come before the index buffer is bound, because the element buffer binding is stored in
    // the bound vertex array.
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);

    constexpr GLenum INDEX_TYPE = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        // Each list replaces the whole content of both buffers, so the vertex and index offsets in
        // its commands count from the start of that list.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx), list->IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (const ImDrawCmd& command : list->CmdBuffer) {
            if (command.UserCallback != nullptr) {
                // Only ImGui's own "reset the state" marker can appear: nothing to reset here.
                continue;
            }
            // Clip rectangles are in display coordinates. With a display of 800 by 600 at the
            // origin and a framebuffer of 1600 by 1200, the clip (100, 50)-(300, 200) becomes
            // (200, 100)-(600, 400) in pixels from the top left.
            const float clipMinX = (command.ClipRect.x - left) * scale.x;
            const float clipMinY = (command.ClipRect.y - top) * scale.y;
            const float clipMaxX = (command.ClipRect.z - left) * scale.x;
            const float clipMaxY = (command.ClipRect.w - top) * scale.y;
            if (clipMaxX <= clipMinX || clipMaxY <= clipMinY || command.ElemCount == 0) {
                continue;
            }
            const GLint x = std::max(0, static_cast<GLint>(clipMinX));
            // glScissor wants the lower edge measured from the bottom: in the example above 1200 -
            // 400 = 800, with a width of 400 and a height of 300.
            const GLint y = std::max(0, static_cast<GLint>(static_cast<float>(framebufferSize.y) - clipMaxY));
            glScissor(x, y, static_cast<GLsizei>(clipMaxX - clipMinX),
                      static_cast<GLsizei>(clipMaxY - clipMinY));
            // GLES 3.0 has no base-vertex draws: the attributes start at the command's vertices.
            PointAttributes(ATTRIBUTES, sizeof(ImDrawVert), command.VtxOffset * sizeof(ImDrawVert));
            // IdxOffset counts indices while GL takes a byte offset: with two-byte indices, 300
            // becomes 600.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount), INDEX_TYPE,
                           reinterpret_cast<const void*>(command.IdxOffset * sizeof(ImDrawIdx)));
            ++_drawCalls;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    // Unbound so that a later element buffer binding elsewhere does not end up in this vertex
    // array.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

} // namespace engine::gles3
