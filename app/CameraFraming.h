#pragma once
// CameraFraming: the level scene's camera framing, computed from the field's bounds and the
// screen's aspect so every level and screen size is framed alike.
//
// The start view keeps its direction (from the settings' start position towards the start
// look-at point) and is moved so the whole field fills the screen's width less m_Margin on each
// side, or, where the field is deep rather than wide, the band of screen height the HUD leaves
// free (m_TopReserve, or m_TopReserveLandscape on a landscape canvas where the level bars sit
// in a corner, and m_BottomReserve canvas units of the Expand-scaled 1080 x 1920 canvas);
// the field's middle sits in the middle of that band. The gameplay view keeps following the tool
// follower as it does, moved along its line of sight to m_GamePlayShare of the start view's
// distance (showing at least m_GamePlayMinWidth metres across), never farther than before, and
// aimed a little above the tool so the tool sits low and the field ahead stays clear of the HUD.
//
// It moves only the two virtual cameras (the start view's transform and look-at point, the
// gameplay camera's FollowOffset and LookAtOffset), in LateUpdate whenever the screen's size or the field
// changes. Nothing the game simulates reads them.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"

#include <glm/glm.hpp>

namespace harvest {

class CameraFraming : public engine::Component {
public:
    engine::ObjectRef<engine::Transform> m_StartCamera;
    engine::ObjectRef<engine::Transform> m_StartLookAt;
    engine::ObjectRef<engine::VirtualCamera> m_GamePlayCamera;
    glm::vec3 m_StartDirection{0.0f, -1.0f, 1.0f}; // the start view's line of sight
    float m_FieldOfView = 60.0f;                   // degrees, vertical
    float m_Margin = 0.04f;                        // of the screen's width, each side
    float m_TopReserve = 580.0f;                   // canvas units the HUD holds at the top
    float m_TopReserveLandscape = 300.0f;          // there, on a landscape canvas
    float m_BottomReserve = 620.0f;                // and at the bottom
    float m_FieldHeight = 0.3f;                    // metres of the field counted above its ground
    float m_GamePlayShare = 0.85f;
    float m_GamePlayMinWidth = 5.5f; // metres
    float m_GamePlayAim = 0.3f;      // how far below the middle the tool sits (of half the height)

    // The field's bounds in the world (blocks of a metre round their centres); false without one.
    static bool FieldBounds(glm::vec3& lo, glm::vec3& hi);
    // The start camera's position that frames [lo, hi] for a screen of `aspect` (width / height)
    // whose free band runs from `bandBottom` to `bandTop` (fractions of its height).
    glm::vec3 StartPosition(glm::vec3 lo, glm::vec3 hi, float aspect, float bandBottom, float bandTop,
                            float* distance = nullptr) const;

    void LateUpdate() override;

private:
    void Frame();

    glm::ivec2 _framedScreen{0};
    glm::vec3 _framedLo{0.0f}, _framedHi{0.0f};
    glm::vec3 _gamePlayLookAtOffset{0.0f};
    bool _haveOffset = false;
};

} // namespace harvest
