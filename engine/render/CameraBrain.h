#pragma once
// CameraBrain: sits on the main camera and shows the live virtual camera (VirtualCamera::Live).
// Every LateUpdate it writes its object's world position and rotation, and the field of view of
// a Camera on the same object, from the live view.
//
// When the live view changes, the brain blends from the pose it showed last to the new view
// over DefaultBlendTime seconds: positions and fields of view interpolate, rotations slerp, and
// the weight follows DefaultBlendStyle (ease in-out by default). The new view is read every
// frame, so a moving target is tracked during the blend; a change during a blend starts a new
// blend from the pose on screen. A blend time of 0, the Cut style, or the first live view ever
// shown cuts at once. Blends run in scaled time unless IgnoreTimeScale.
//
// Move followed targets in Update (or give the brain a late ExecutionOrder) so the brain sees
// their final positions. With no live view the camera is left where it is.
//
// CameraBrain DOES NOT render; it only places the camera.
#include "engine/core/GameObject.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

enum class CameraBlendStyle { Cut, EaseInOut, Linear };

class CameraBrain : public Component {
public:
    float DefaultBlendTime = 2.0f; // seconds; 0 cuts
    CameraBlendStyle DefaultBlendStyle = CameraBlendStyle::EaseInOut;
    bool IgnoreTimeScale = false;

    VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blending; }
    // Elapsed fraction of the running blend (0..1), before easing; 1 when not blending.
    float BlendProgress() const;

    void LateUpdate() override;

private:
    ObjectRef<VirtualCamera> _live;
    CameraPose _shown; // the pose written last
    bool _hasShown = false;
    CameraPose _from; // where the running blend started
    bool _blending = false;
    float _blendElapsed = 0.0f;
    float _blendDuration = 0.0f;
    CameraBlendStyle _blendStyle = CameraBlendStyle::EaseInOut;
};

} // namespace engine
