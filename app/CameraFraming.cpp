#include "app/CameraFraming.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "game/farm_land/FarmLandManager.h"

#include <algorithm>
#include <cmath>

namespace harvest {
namespace {

struct Basis {
    glm::vec3 forward, right, up;
};

Basis BasisOf(glm::vec3 direction) {
    Basis b;
    b.forward = glm::normalize(direction);
    const glm::vec3 worldUp = std::abs(b.forward.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    b.right = glm::normalize(glm::cross(worldUp, b.forward));
    b.up = glm::cross(b.forward, b.right);
    return b;
}

// The normalised screen box (-1..1 each way) of the eight corners seen from `eye`; false when a
// corner lies behind the eye.
bool ScreenBox(const Basis& b, glm::vec3 eye, const glm::vec3 (&corners)[8], glm::vec2 tanHalf, glm::vec2& lo,
               glm::vec2& hi) {
    lo = glm::vec2(INFINITY);
    hi = glm::vec2(-INFINITY);
    for (const glm::vec3& c : corners) {
        const glm::vec3 v = c - eye;
        const float z = glm::dot(v, b.forward);
        if (z <= 0.05f) {
            return false;
        }
        const glm::vec2 p{glm::dot(v, b.right) / (z * tanHalf.x), glm::dot(v, b.up) / (z * tanHalf.y)};
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return true;
}

} // namespace

bool CameraFraming::FieldBounds(glm::vec3& lo, glm::vec3& hi) {
    const auto* farm = Pelloria::FarmLand::FarmLandManager::Instance.Get();
    if (!farm) {
        return false;
    }
    lo = glm::vec3(INFINITY);
    hi = glm::vec3(-INFINITY);
    bool any = false;
    for (const engine::Transform* block : farm->GetTransform().Children()) {
        const glm::vec3 p = block->Position();
        lo = glm::min(lo, p - glm::vec3(0.5f, 0.0f, 0.5f));
        hi = glm::max(hi, p + glm::vec3(0.5f, 0.0f, 0.5f));
        any = true;
    }
    return any;
}

glm::vec3 CameraFraming::StartPosition(glm::vec3 lo, glm::vec3 hi, float aspect, float bandBottom,
                                       float bandTop, float* distance) const {
    const Basis b = BasisOf(m_StartDirection);
    hi.y = std::max(hi.y, lo.y + m_FieldHeight);
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        corners[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    }
    const glm::vec3 centre = 0.5f * (lo + hi);
    const float tanV = std::tan(glm::radians(m_FieldOfView) * 0.5f);
    const glm::vec2 tanHalf{tanV * aspect, tanV};
    const glm::vec2 allowed{1.0f - 2.0f * m_Margin, bandTop - bandBottom}; // half sizes in -1..1 units
    const glm::vec2 wanted{0.0f, bandTop + bandBottom - 1.0f};             // the box's centre

    // The eye at `d` along the line of sight, shifted across it until the box is centred where
    // wanted (a few steps: the shift barely changes the box's size).
    auto eyeAt = [&](float d, glm::vec2* size) {
        glm::vec3 eye = centre - b.forward * d;
        glm::vec2 boxLo, boxHi;
        for (int step = 0; step < 4; ++step) {
            if (!ScreenBox(b, eye, corners, tanHalf, boxLo, boxHi)) {
                *size = glm::vec2(INFINITY);
                return eye;
            }
            const glm::vec2 off = 0.5f * (boxLo + boxHi) - wanted;
            eye += b.right * (off.x * d * tanHalf.x) + b.up * (off.y * d * tanHalf.y);
        }
        *size = 0.5f * (boxHi - boxLo);
        return eye;
    };
    float near = 0.5f;
    float far = 500.0f;
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (near + far);
        glm::vec2 size;
        eyeAt(mid, &size);
        (size.x <= allowed.x && size.y <= allowed.y ? far : near) = mid;
    }
    glm::vec2 size;
    if (distance) {
        *distance = far;
    }
    return eyeAt(far, &size);
}

void CameraFraming::LateUpdate() {
    const glm::ivec2 screen{engine::Screen::Width(), engine::Screen::Height()};
    glm::vec3 lo, hi;
    if (!FieldBounds(lo, hi)) {
        return;
    }
    if (screen != _framedScreen || lo != _framedLo || hi != _framedHi) {
        _framedScreen = screen;
        _framedLo = lo;
        _framedHi = hi;
        Frame();
    }
}

void CameraFraming::Frame() {
    const float aspect =
        static_cast<float>(std::max(_framedScreen.x, 1)) / static_cast<float>(std::max(_framedScreen.y, 1));
    const float scale = engine::CanvasScaler::ExpandScaleFor(engine::CanvasScaler::REFERENCE_RESOLUTION);
    const float canvasHeight = static_cast<float>(_framedScreen.y) / std::max(scale, 1e-6f);
    const float top = _framedScreen.x > _framedScreen.y ? m_TopReserveLandscape : m_TopReserve;
    const float bandBottom = std::clamp(m_BottomReserve / canvasHeight, 0.0f, 0.45f);
    const float bandTop = std::clamp(1.0f - top / canvasHeight, 0.55f, 1.0f);
    float distance = 0.0f;
    const glm::vec3 eye = StartPosition(_framedLo, _framedHi, aspect, bandBottom, bandTop, &distance);
    if (engine::Transform* start = m_StartCamera.Get()) {
        start->SetPosition(eye);
    }
    if (engine::Transform* lookAt = m_StartLookAt.Get()) {
        lookAt->SetPosition(eye + glm::normalize(m_StartDirection) * distance);
    }

    engine::VirtualCamera* play = m_GamePlayCamera.Get();
    if (!play) {
        return;
    }
    if (!_haveOffset) {
        _gamePlayLookAtOffset = play->LookAtOffset;
        _haveOffset = true;
    }
    const float sight = glm::length(_gamePlayLookAtOffset);
    if (sight <= 0.0f) {
        return;
    }
    // A share of the start view's distance (which fits the field by its width on a portrait
    // screen, by its depth on a landscape one), no narrower than the least width.
    const float tanH = std::tan(glm::radians(m_FieldOfView) * 0.5f) * aspect;
    const float wanted =
        std::min(std::max(distance * m_GamePlayShare, 0.5f * m_GamePlayMinWidth / tanH), sight);
    const glm::vec3 along = _gamePlayLookAtOffset / sight;
    play->FollowOffset = along * (sight - wanted);
    // Aimed a little above the tool, so it sits low in the free band with the field ahead of it
    // in view rather than under the HUD.
    const Basis b = BasisOf(along);
    const float tanV = std::tan(glm::radians(m_FieldOfView) * 0.5f);
    play->LookAtOffset = _gamePlayLookAtOffset + b.up * (m_GamePlayAim * wanted * tanV);
}

} // namespace harvest
