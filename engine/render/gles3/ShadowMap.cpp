#include "engine/render/gles3/ShadowMap.h"

#include "engine/base/Log.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine::gles3 {

ShadowMap::ShadowMap(int size) : _size(std::clamp(size, 64, 4096)) {
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // 24 bits of depth with the stencil's 8 beside them, cleared together each frame: the
    // software rasteriser then fills the map at once instead of keeping the spare bits of each
    // texel. The stencil is not used.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, _size, _size, 0, GL_DEPTH_STENCIL,
                 GL_UNSIGNED_INT_24_8, nullptr);
    // Linear filtering of a compared depth texture gives 2 x 2 percentage-closer filtering.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error(fmt::format("shadow map: framebuffer incomplete (0x{:x}); shadows are off", status));
        glDeleteFramebuffers(1, &_framebuffer);
        _framebuffer = 0;
    }
}

ShadowMap::~ShadowMap() {
    if (_framebuffer) {
        glDeleteFramebuffers(1, &_framebuffer);
    }
    glDeleteTextures(1, &_texture);
}

void ShadowMap::BeginFit(glm::vec3 direction) {
    // The light's own frame, left-handed like the world: +z along the light's travel.
    const glm::vec3 forward = glm::normalize(direction);
    // A light close to vertical is nearly parallel to +y, and their cross product would be too
    // short to normalise. For (0, -1, 0) the helper becomes +z, giving right (1, 0, 0) and up (0,
    // 0, 1).
    const glm::vec3 helper = std::abs(forward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 right = glm::normalize(glm::cross(helper, forward));
    const glm::vec3 up = glm::cross(forward, right);
    _lightView = glm::mat4(1.0f);
    // glm indexes column first, so this writes the axes as rows and a product gives distances
    // along them. No translation is needed, as the fitted box carries the position.
    for (int i = 0; i < 3; ++i) {
        _lightView[i][0] = right[i];
        _lightView[i][1] = up[i];
        _lightView[i][2] = forward[i];
    }
    _hasCasters = false;
}

void ShadowMap::Fit(const glm::mat4& model, glm::vec3 boundsMin, glm::vec3 boundsMax) {
    const glm::mat4 toLight = _lightView * model;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local{(corner & 1) ? boundsMax.x : boundsMin.x,
                              (corner & 2) ? boundsMax.y : boundsMin.y,
                              (corner & 4) ? boundsMax.z : boundsMin.z};
        const glm::vec3 p = glm::vec3(toLight * glm::vec4(local, 1.0f));
        // The first corner replaces whatever box the last fit left.
        if (!_hasCasters) {
            _min = _max = p;
            _hasCasters = true;
        } else {
            _min = glm::min(_min, p);
            _max = glm::max(_max, p);
        }
    }
}

glm::mat4 ShadowMap::ViewProjection() const {
    // A little room around the casters so their edges do not sit on the map's border.
    const glm::vec3 pad = glm::max(0.02f * (_max - _min), glm::vec3(0.01f));
    const glm::vec3 lo = _min - pad;
    const glm::vec3 hi = _max + pad;
    return glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z) * _lightView;
}

void ShadowMap::BeginDepthPass() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _size, _size);
    glDepthMask(GL_TRUE);
    glClearStencil(0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

} // namespace engine::gles3
