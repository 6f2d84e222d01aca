#pragma once
// CameraController: switches between the start view and the gameplay view by the level state.
// The live view is the virtual camera of higher priority: the start view at Idle and CycleEnd,
// the gameplay view while Started; other states leave the priorities as they are.
//
// Owns: the priorities of the start and gameplay virtual cameras.
// Listens to: the level state.
// Raises: nothing.
#include "engine/core/GameObject.h"
#include "engine/events/Connection.h"
#include "engine/render/Fwd.h"
#include "game/core/LevelState.h"

namespace Pelloria::Controllers {

class CameraController : public engine::Component {
public:
    static constexpr int LIVE_PRIORITY = 10;
    static constexpr int STANDBY_PRIORITY = 5;

    engine::ObjectRef<engine::VirtualCamera> m_StartCamera;
    engine::ObjectRef<engine::VirtualCamera> m_GamePlayCamera;

    void Start() override; // subscribes, and shows the start view
    void LevelStateChanged(const Corvane::Core::LevelState* levelState);

private:
    void SetPriorities(int start, int gamePlay);

    engine::ScopedConnection _levelStateConnection;
};

} // namespace Pelloria::Controllers
