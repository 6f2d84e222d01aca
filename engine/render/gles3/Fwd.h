#pragma once
// Forward declarations of the GLES 3 back end, for headers that only pass pointers around.
namespace engine::gles3 {
class GlContext;
class EglOffscreenContext;
class GlfwWindowContext;
class Gles3Renderer;
class MeshRegistry;
class GlyphAtlas;
class UiRenderer;
class RenderTarget;
class ShadowMap;
class ShaderProgram;
struct MeshData;
struct PixelImage;
struct FrameStats;
struct WindowOptions;
} // namespace engine::gles3
