#pragma once
// ShadowMap: the depth of the scene seen from the directional light, which the lit pass compares
// against to darken what the light cannot reach. The light's view is an orthographic box fitted
// around every shadow caster of the frame (the opaque meshes), so the map's resolution follows
// the size of the scene; a small scene gets sharp shadows.
//
// Requires the renderer's GL context to be current for every call, the destructor included.
//
// ShadowMap DOES NOT cascade or fit to the camera's view; very large scenes get coarse shadows.
#include "engine/render/gles3/GlApi.h"

#include <glm/glm.hpp>

namespace engine::gles3 {

class ShadowMap {
public:
    static constexpr int DEFAULT_SIZE = 1024; // texels along each side

    explicit ShadowMap(int size = DEFAULT_SIZE); // size: texels along each side, 64 to 4096
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool Valid() const { return _framebuffer != 0; }
    int Size() const { return _size; }
    GLuint Texture() const { return _texture; }

    // Starts fitting the light's box for a light travelling along `direction`.
    void BeginFit(glm::vec3 direction);
    // Widens the box to hold an axis-aligned box of a mesh placed by `model`.
    void Fit(const glm::mat4& model, glm::vec3 boundsMin, glm::vec3 boundsMax);
    // World to the light's clip space, for the depth pass; valid after at least one Fit.
    glm::mat4 ViewProjection() const;
    bool HasCasters() const { return _hasCasters; }

    // Binds the map's framebuffer, clears it and sets the viewport (the caller restores its own).
    void BeginDepthPass() const;

private:
    int _size;
    GLuint _framebuffer = 0;
    GLuint _texture = 0;
    glm::mat4 _lightView{1.0f};
    glm::vec3 _min{0.0f};
    glm::vec3 _max{0.0f};
    bool _hasCasters = false;
};

} // namespace engine::gles3
